#pragma once
// Key numbers of the texts the logic quotes. Keys up to 200 of [interactive]
// are the product's own numbering; keys from 201 are ours for texts that have
// no number of their own.

namespace tessellora::iact {

constexpr int Pegs = 1;                    // "Pegs"
constexpr int MaximumSizeExceeded = 8;     // "Maximum size exceeded!"
constexpr int Size = 10;                   // "Size"
constexpr int NameOfNewProject = 38;       // "Name of the new project"
constexpr int DoubleBricksDetected = 43;   // "Double bricks detected ("
constexpr int EstimatedCost = 44;          // "Est. Cost"
constexpr int TakesAMinute = 56;           // "This may take a minute or more"
constexpr int OutdatedSignature = 61;      // "The colour table has an outdated ..."
constexpr int PricingMayBeWrong = 62;      // "The pricing and availability data may be incorrect."
constexpr int ColoursAreEqual = 69;        // "The following colours are equal"
constexpr int HighRiskWrongColours = 76;   // "There is a high risk of wrongly selected colours."
constexpr int ReplaceOrRemoveBricks = 79;  // "). Please replace or remove these bricks."
constexpr int NoDistinctionDoubles = 81;   // "Tessellora will not distinguish between ..."
constexpr int ProjectName = 83;            // "Project name"
constexpr int ProjectFile = 84;            // "Project file"
constexpr int AlreadyExists = 90;          // "already exists."
constexpr int ReplaceOldValues = 124;      // "Do you wish to replace the old values ..."
constexpr int ReplaceThisFile = 125;       // "Do you want to replace this file?"
constexpr int FindingColours = 191;        // "Finding the best matching colours"
constexpr int FatalStart = 183;            // "Fatal error: the application could not start ..."
constexpr int FatalContact = 184;          // what to do about a fatal start
constexpr int MainInterface = 147;         // "Main interface"
constexpr int InformationOn = 148;         // "Information on"

// Validator and reader of the dataset files.
constexpr int TableCannotBeRead = 201;     // "Table cannot be read. Errors were detected "
constexpr int NoValidDataset = 202;        // "No valid dataset was found"
constexpr int NoValidBrickData = 203;      // "No valid brick data was found"
constexpr int NoBricksForColourSet = 204;  // "No bricks are associated with a colour set"
constexpr int ColourDataNotValid = 205;    // "Colour data is not valid for a colour"
constexpr int BrickDataMissing = 206;      // "Brick data is missing for set"
constexpr int BrickDataNotValid = 207;     // "Brick data is not valid for brick"
constexpr int SettingsDataMissing = 208;   // "Settings data is missing"
constexpr int BluePrintDataMissing = 209;  // "Mosaic blue print data is missing"
constexpr int FailedToReadDataFile = 210;  // "ERROR: failed to read the data file"
constexpr int FollowingFiles = 211;        // "The following files:"
constexpr int FilesNotFound = 212;         // "were not found in the input file data."
constexpr int FilesExcluded = 213;         // "These files will be excluded from the library."
constexpr int SourceNotFound = 214;        // "The project source file could not be found."
constexpr int CurrentSourceUsed = 215;     // "The current source picture will be used instead."
constexpr int ErrorReadingProject = 216;   // "Error in reading project file. ..."
constexpr int TableTooLarge = 220;         // "The table is too large to be read"
// Brick kinds and fitting.
constexpr int MixedLegoDuplo = 221;      // "You have a mixed brick selection of LEGO and DUPLO."
constexpr int MixedPlatesBricks = 222;   // "You have a mixed selection of plates and bricks."
constexpr int MultipleStudWidths = 223;  // "The current set has bricks with multiple stud widths."
constexpr int EqualStudWidths = 224;     // "Please make sure all studs have equal width."
constexpr int ContinueQuestion = 123;    // "Do you want to continue?"
constexpr int NotCompleted = 225;  // "The mosaic could not be completed with the current choice of bricks."
constexpr int AddShapeVariety = 226;  // "Please add more shape variety."
constexpr int FittingBricks = 227;    // "Fitting the bricks"
constexpr int DrawingMosaic = 228;    // "Drawing the mosaic"
constexpr int SavingPdf = 229;        // "Saving the PDF blueprint"
// After a creation.
constexpr int ColoursSwitchedOff = 230;  // "Colours switched off because the mosaic does not use them"
constexpr int TickThemAgain = 231;       // "“Use all colours again” ticks them again."
// The window's account of commands that did not do what was asked.
constexpr int PictureNotOpened = 250;   // "The picture could not be opened:"
constexpr int ProjectNotSaved = 251;    // "The project could not be saved:"
constexpr int ProjectSaved = 252;       // "Project saved"
constexpr int OpenPictureFirst = 253;   // "Open a picture first: ..."
constexpr int MosaicCancelled = 254;    // "The mosaic was cancelled. ..."
constexpr int MosaicIncomplete = 255;   // "The mosaic is not complete: some studs have no brick."
constexpr int NoProgramOpens = 256;     // "No program could open the file:"
constexpr int SavingSpreadsheet = 257;  // "Saving the spreadsheet"
constexpr int NoActiveColour = 258;     // "The colour table has no active colour: tick at least one colour."
// Outputs: amounts and costs, the blueprints.
constexpr int AmountOfStuds = 2;          // "Amount of studs"
constexpr int TotalCost = 3;              // "Total cost"
constexpr int TotalBricks = 4;            // "Total bricks"
constexpr int BrickLayout = 5;            // "Brick layout"
constexpr int MosaicSize = 6;             // "Mosaic size"
constexpr int LShape = 19;                // "L-shape"
constexpr int AmountOfColours = 26;       // "Amount of colours"
constexpr int Colour = 27;                // "Colour"
constexpr int Studs = 28;                 // "Studs"
constexpr int BasePlateIds = 29;          // "Base plate ID's"
constexpr int Brick = 30;                 // "Brick"
constexpr int TotalBeads = 31;            // "Total number of beads"
constexpr int PrintingCancelled = 42;     // "Printing will be cancelled."
constexpr int CurrencyAboveZero = 45;     // "Currency value must be greater than zero."
constexpr int TargetInUse = 65;           // "The target file is in use. Please close that file."
constexpr int DifferentTableForCsv = 85;  // "A different colour table was used to create the .csv file"
constexpr int OpenCorrectTable = 111;     // "Please first open the correct table"
constexpr int CsvSaved = 122;             // "Your data has been saved in the .csv file format as"
constexpr int AndTryAgain = 132;          // "and try again."
constexpr int SpreadsheetCreated = 72;    // "The spreadsheet is created successfully."
constexpr int LShapesMayDiffer = 73;      // "The exact amount of L-shapes may be different due to ..."
constexpr int SetToDefault100 = 77;       // "The value is set to the default of 100."
constexpr int CostAmountSummary = 93;     // "Summary of cost and amount per brick per colour"
constexpr int TotalPerColour = 94;        // "Total per colour"
constexpr int MinisteckCostTable = 95;    // "Table of cost per Ministeck per colour"
constexpr int DuploTableTitle = 96;       // "Table of amount per DUPLO brick per colour"
constexpr int BeadTableTitle = 97;        // "Table of amount per bead per colour"
constexpr int NotANumber = 99;            // "Not a number."
constexpr int ColourName = 117;           // "Colour name"
constexpr int ColourCodes = 165;          // "Colour codes"
constexpr int TotalPerBrickType = 169;    // "Total per brick type"
constexpr int GrandTotal = 170;           // "Grand total"
constexpr int PdfSaved = 171;             // "The PDF file has successfully been saved."
constexpr int SpreadsheetSaved = 172;     // "The Excel Spreadsheet data has successfully been saved."
constexpr int ResetLineColour = 187;      // "Do you want to reset the Excel line colour to default"
constexpr int CostPerStud = 188;          // "Cost per stud"

// The BrickLink catalogue and wanted list.
constexpr int SaveNewLegoTable = 20;     // "Save new LEGO table"
constexpr int TableName = 21;            // "Table name"
constexpr int CatalogueUpdated = 34;     // "“Bricklink” catalogue update completed."
constexpr int WantedListSaved = 35;      // "“Bricklink” wanted list successfully saved as:"
constexpr int ValuesUpdated = 63;        // "The values have been updated successfully. "
constexpr int SaveToKeepValues = 121;    // "You need to save the colour table to keep these values."
constexpr int SaveDataNow = 200;         // "Do you want to save the data now?"
constexpr int ColoursInStatistics = 22;  // "colours", in the matrix statistics line
// Beads and the Goo editor.
constexpr int NoBeadSet = 260;       // "No bead colour set is selected."
constexpr int SelectOneSet = 261;    // "Please select at least one set."
constexpr int SelectPenFirst = 262;  // "Please first select a pen colour before drawing"
constexpr int ImageSavedAs = 263;    // "Image has been saved as:"
constexpr int ResetKeepsPens = 264;  // "This will reset your image but leaves the pen colours intact."
constexpr int ResetImage = 265;      // "This will reset your image."
constexpr int NoPegboard = 266;      // "No pegboard is selected."
constexpr int BeadColourSet = 267;   // "Beads colour set"
// Colour table editor.
constexpr int CostLimitPrompt = 15;       // "Maximum price per part (cannot be undone):"
constexpr int CostLimitCaption = 16;      // "Set the cost limit"
constexpr int MinisteckColoursOnly = 33;  // "Only the colour data is used to create a full 5-piece ..."
constexpr int SureToExit = 36;            // "Are you sure you want to exit? All changes will be lost?"
constexpr int SureToCancel = 37;          // "Are you sure you want to cancel all the changes ..."
constexpr int ColourTableCaption = 49;    // "Colour table"
constexpr int NewValuesUpdated = 55;      // "New values have successfully been updated."
constexpr int PaletteSettingsReset = 89;  // "All palette settings will be reset to their original values."
constexpr int OtherDataDiscarded = 91;    // "All other data in the table will be discarded. ..."
constexpr int CostCannotBeZero = 270;     // "The value for "Cost" cannot be zero"
constexpr int AmountNotNegative = 271;    // "The value for "Amount" must be equal to larger than 0."
constexpr int NotAWholeNumber = 272;      // "is not a whole number"
constexpr int NothingToWrite = 273;       // "No shape is left in a colour that is switched on: ..."
// Colour table tools: CSV, sorting, standard palettes.
constexpr int ColourSetStatus = 12;        // "Colour set" (status bar: "Colour set: <palette>")
constexpr int CannotActivateOption = 102;  // "You cannot activate this option."
constexpr int NoStandardSetFound = 118;    // "No 'Standard Colour' set was found."
constexpr int InvalidDataFound = 280;      // "WARNING: invalid data found"
// New-table grid, colour groups, library colour chart.
constexpr int ColoursCaption = 9;         // "Colours"
constexpr int BuilderCapacity = 14;       // "Builder capacity"
constexpr int NotBeadsFormat = 105;       // "You cannot save this table in the beads format."
constexpr int DataNotInFormat = 107;      // "Some data is not in the correct format."
constexpr int CheckAndCorrectData = 116;  // "Please check and correct you data."
constexpr int OnlyOneByOneBricks = 166;   // "Only 1x1 bricks are allowed."
constexpr int BricksNotWidthByHeight =
    167;  // "Error found: the bricks are not indicated as width x height ..."
constexpr int BrickCostNotInFormat = 168;  // "Error found: the brick cost is not in the correct format ..."
constexpr int ColourWithoutName = 290;     // "Error found: a colour has no name"
constexpr int ChannelsNotInFormat = 291;   // "Error found: red, green and blue are whole numbers ..."
constexpr int NewTableSavedAs = 292;       // "The new colour table has been saved as:"
constexpr int TooManyColourGroups = 293;   // "At most 8 colour groups can be used."
// Saving and printing the mosaic picture.
constexpr int NoPictureSaved = 294;        // "No mosaic picture has been saved yet."
constexpr int NoPdfSaved = 295;            // "No PDF file has been saved yet."
constexpr int SavedFileGone = 296;         // "The saved file no longer exists:"
constexpr int PictureNotSaved = 297;       // "The mosaic picture could not be saved:"
constexpr int PosterNotWritten = 298;      // "The poster could not be written:"
constexpr int PosterWritten = 299;         // "The poster has been written to:"
// Adding colours on the fly.
constexpr int CustomColoursSaved = 41;  // "Custom colours have been saved in a data file"
constexpr int OpenThisFileNow = 129;    // "Would you now like to open this file"

}  // namespace tessellora::iact

// [interface] texts of the windows. Keys up to 394 are the product's own
// numbering; keys from 450 are ours for captions that have no number of
// their own.
namespace tessellora::intf {

constexpr int ColourModes = 46;          // 46..53: "Original colours" .. "Floyd-Steinberg (B&W)"
constexpr int AmountOfColoursUsed = 83;  // "Amount of colours used"
constexpr int VerticalStuds = 116;       // "Vertical studs"
constexpr int CancelMosaic = 126;        // "Cancel mosaic"
constexpr int ResizeMethods = 157;       // 157..160: "Smooth (linear)" .. "Smart (preserve edges)"
constexpr int CreateMosaic = 283;        // "Create mosaic"

constexpr int Studs = 500;             // "Studs"
constexpr int LShape = 501;            // "L-shape"
constexpr int FileMenu = 502;          // "&File"
constexpr int OpenPicture = 503;       // "Open picture..."
constexpr int OpenColourTable = 504;   // "Open colour table..."
constexpr int OpenProject = 505;       // "Open project..."
constexpr int SaveProject = 506;       // "Save project..."
constexpr int Exit = 507;              // "Exit"
constexpr int RecentPictures = 508;    // "Recent pictures"
constexpr int HorizontalStuds = 509;   // "Horizontal studs"
constexpr int AutoVerticalSize = 510;  // "Automatic vertical size"
constexpr int AutoCrop = 511;          // "Automatic crop according to size"
constexpr int RotateSource = 512;      // " Rotate source"
constexpr int ApplyBaseplate = 513;    // " Apply"
constexpr int PixelsPerStud = 514;     // "Pixels per stud"
constexpr int ResizeMethod = 515;      // "Resize method"
constexpr int ColourMode = 516;        // "Colour mode"
constexpr int Colours = 517;           // "Colours"
constexpr int ResultViewer = 518;      // " Result Viewer "
constexpr int Logbook = 519;           // "Logbook"
constexpr int Fit = 520;               // "Fit"
constexpr int FullSize = 521;          // "100 %"
constexpr int ShowFollowMe = 522;      // "Show follow-me text"
constexpr int Baseplate = 523;         // "Baseplate"
constexpr int Size = 524;              // "Size"
constexpr int SourcePicture = 525;     // "Source picture"
constexpr int OpenPictureTitle = 526;  // "Open a picture"
constexpr int Pictures = 527;          // "Pictures"
constexpr int ColourTables = 528;      // "Colour tables"
constexpr int Projects = 529;          // "Projects"
constexpr int Zoom = 530;              // "Zoom"
constexpr int SourceAnalysis = 3;      // "Source analysis"
constexpr int BricklinkTable = 7;      // "“Bricklink” colour table"
constexpr int CostSummary = 389;       // "Cost and amount summary"
constexpr int BricksAndColours = 390;  // "Bricks and colours"
constexpr int Language = 450;          // "Language"
constexpr int Preferences = 451;       // "Preferences"
constexpr int ToolBar = 452;           // "Tools"
constexpr int PicturePixels = 453;     // "pixels", after the size of the source picture
constexpr int Builder = 454;           // "Builder"
constexpr int PrintOptions = 455;      // "Print options"
constexpr int InformationPanel = 456;  // "Information"
constexpr int Controls = 457;          // "Controls and settings"
constexpr int WebUpdate = 458;         // "Web update"
constexpr int GooResult = 459;         // "Goo result"
constexpr int WindowPurposes = 460;    // 460..469: one line on what each secondary window holds
constexpr int HelpMark = 470;          // "?"
// Outputs: amounts and costs, the blueprints, the print and save options.
constexpr int Amounts = 2;         // "Amounts"
constexpr int AmountOfPages = 80;  // "Amount of pages"
constexpr int Bricks = 117;        // "Bricks"
constexpr int Ministeck = 123;     // "Ministeck"
constexpr int ChokingHazard =
    377;  // "WARNING: CHOKING HAZARD - contains small parts, NOT FOR CHILDREN UNDER 3 YEARS."
constexpr int DecorativeArt = 378;  // "All TESSELLORA mosaic designs are meant as decorative art objects."
constexpr int SavePdf = 471;        // "Save PDF"
constexpr int SaveXlsx = 472;       // "Save as XLSX file"
constexpr int OpenSavedSpreadsheet = 473;  // "Open saved spreadsheet"
constexpr int PrintSpecial = 474;          // "Print special"
constexpr int Paper = 475;                 // "Paper"
constexpr int Orientation = 476;           // "Orientation"
constexpr int Portrait = 477;              // "Portrait"
constexpr int Landscape = 478;             // "Landscape"
constexpr int StudsPerPage = 479;          // "Studs per page"
constexpr int LargePdfFont = 480;          // "Large font size in PDF blueprint"
constexpr int ColoursOnNewPage = 481;      // "Print colours on new PDF page"
constexpr int OpenPdfAfterSaving = 482;    // "Open the PDF file after saving"
constexpr int ExcelOutput = 483;           // "Output in the excel blueprint"
constexpr int UseSequence = 484;           // "Sequence"
constexpr int UseCode = 485;               // "Code"
constexpr int UseName = 486;               // "Name"
constexpr int ExcelLineColour = 487;       // "Line colour of the Excel cell"
constexpr int Amount = 488;                // "Amount"
constexpr int Cost = 489;                  // "Cost"
constexpr int CurrencyPerAmount = 490;     // "Currency per amount of parts"
constexpr int SaveOptions = 491;           // "Save options"
constexpr int PdfFiles = 492;              // "All PDF files"
constexpr int ExcelFiles = 493;            // "All Excel files"
constexpr int SaveAsPdf = 494;             // "Save as PDF file..."
constexpr int Cancel = 495;                // "Cancel"
constexpr int DefaultLineColour = 496;     // "Default line colour"
constexpr int SaveAtExit = 497;            // "Save settings at exit"
constexpr int ShowGuidelines = 498;        // "Show guidelines in overviews"
constexpr int BrickedLikeAWall = 499;      // " Bricked like a wall"
// Colour limiting, matching and the 3D display.
constexpr int ColourLimiting = 531;      // "Colour limiting"
constexpr int LimitColours = 532;        // "Limit to # of colours"
constexpr int IterateToTarget = 533;     // "Iteration speed to target"
constexpr int MinimumAmount = 534;       // "Minimum amount"
constexpr int DitherMix = 535;           // "Dither mix"
constexpr int IncludeHue = 536;          // "Include Hue factor for colour matching"
constexpr int CartoonColours = 537;      // "Use cartoon colours"
constexpr int UseAllColoursAgain = 538;  // "Use all colours again"
constexpr int Display3D = 539;           // "3D display"
constexpr int ShowBrickIn3D = 540;       // "Show brick in 3D"
constexpr int StudDisplayLabel = 541;    // "Studs shown"
constexpr int DepthIntensity = 542;      // "Depth intensity"
constexpr int ShadeColourDepth = 543;    // "Shade colour depth"
constexpr int MinisteckOptions = 544;    // "Ministeck options"
constexpr int MinimiseSingles = 545;     // "Minimize use of 1x1"
constexpr int OptimiseCost = 546;        // "Optimize for cost"
constexpr int UseLShapes = 547;          // "Use L-shapes"
constexpr int SetPrice = 548;            // "Price of one set"
constexpr int StripPrice = 549;          // "Price of one strip"
constexpr int RandomSeed = 550;          // "Random seed"
// The beads page and the Goo editor.
constexpr int BeadsPage = 551;          // "Beads and pegboards"
constexpr int UseArtkal = 552;          // "Use Artkal" (553..555: Hama, Perler, Nabbi)
constexpr int UpdateColourSet = 556;    // "Update colour set"
constexpr int ApplyPegboard = 557;      // "Apply pegboard"
constexpr int PegSizeCorrection = 558;  // "Peg size correction"
constexpr int GooStart = 559;           // "Goo the picture to the board..."
constexpr int GooMode = 560;            // "Goo"
constexpr int DrawMode = 561;           // "Draw"
constexpr int BrushSize = 562;          // "Brush size"
constexpr int GooPreview = 563;         // "Hold for preview"
constexpr int GooSave = 564;            // "Save picture"
constexpr int GooReturn = 565;          // "Use as source"
constexpr int GooCancel = 566;          // "Cancel"
constexpr int GooReset = 567;           // "Reset"
constexpr int GooHardReset = 568;       // "Hard reset"
constexpr int PenColours = 569;         // "Pen colours"
constexpr int Pegboards = 595;          // "Pegboards"
constexpr int BeadBrands = 596;         // "Bead colour sets"
constexpr int StudDisplays = 313;       // 313..315: "As brick", "As tube", "As pearl"
// The About box (its title is AboutTessellora).
constexpr int Version = 570;           // "Version"
constexpr int ProgramPurpose = 571;    // "Turns photographs into mosaics ..."
constexpr int LibrariesUsed = 572;     // "Libraries and fonts used, each under its own licence:"
constexpr int Close = 573;             // "Close"
constexpr int Library = 574;           // "Library"
constexpr int Licence = 575;           // "Licence"
constexpr int MosaicMenu = 590;        // "&Mosaic"
constexpr int BlueprintsMenu = 591;    // "&Blueprints"
constexpr int HelpMenu = 592;          // "&Help"
constexpr int HelpOnMainWindow = 593;  // "Help on the main window"
constexpr int AboutTessellora = 594;   // "About Tessellora"
// The BrickLink colour table window.
constexpr int BricksIn = 93;                 // "bricks in"
constexpr int PartColourCombinations = 236;  // "Amount of parts-colour combinations"
// Colour table editor.
constexpr int EditColourTable = 600;  // "Edit colour table"
constexpr int EditBricks = 601;       // "Edit Bricks"
constexpr int Prices = 602;           // "Prices"
constexpr int AllColoursOnOff = 603;  // " All colours on/off"
constexpr int CopyUsed = 604;         // "Copy"
constexpr int Transfer = 605;         // "Transfer"
constexpr int TableMenu = 606;        // "Table"
constexpr int SaveTable = 607;        // "Save"
constexpr int SaveTableAs = 608;      // "Save as ..."
constexpr int SaveAsMinisteck = 609;  // "Save as Ministeck"
constexpr int UpdateTable = 610;      // "Update table"
constexpr int OpenTable = 611;        // "Open table"
constexpr int CostMenu = 612;         // "Cost"
constexpr int SetCostLimit = 613;     // "Set cost limit"
constexpr int RgbHeading = 614;       // " R        G        B"
constexpr int SaveTableFilter = 615;  // "All table set files"
constexpr int OpenTableFilter = 616;  // "All tabel set files"
// Colour table tools: CSV, sorting, standard palettes.
constexpr int SortOrders = 177;           // 177..182: "Original" .. "Alphabetical"
constexpr int TableToolsPage = 620;       // "Colour table tools"
constexpr int SortColoursLabel = 621;     // "Sort the colours"
constexpr int SortButton = 622;           // "Sort"
constexpr int ExportCsvButton = 623;      // "Export CSV"
constexpr int ImportCsvButton = 624;      // "Import CSV"
constexpr int ActivateStandards = 625;    // "Click here to activate Standard Colours"
constexpr int StandardSetsLabel = 626;    // "Standard colour sets"
constexpr int ApplyStandardButton = 627;  // "Apply"
constexpr int CsvFiles = 628;             // "CSV files"
constexpr int ImportCsvTitle = 629;       // "Import a CSV file"
// New-table grid, colour groups, library colour chart.
constexpr int NewColourTable = 640;       // "New colour table"
constexpr int NewTableBeads = 641;        // "Beads"
constexpr int NewTableLego = 642;         // "LEGO"
constexpr int SaveNewTable = 643;         // "Save new table..."
constexpr int AllDatabaseFiles = 644;     // "All database files"
constexpr int ColourGroupsCaption = 645;  // "Colour groups"
constexpr int AddColourGroup = 646;       // "Add group"
constexpr int RemoveColourGroup = 647;    // "Remove last"
constexpr int ResetColourGroups = 648;    // "Reset groups"
constexpr int ApplyColourGroups = 649;    // "Apply groups"
constexpr int MatchAccuracy = 650;        // "Match accuracy"
constexpr int LibraryColourChart = 651;   // "Library colour chart"
constexpr int GroupHue = 652;             // "Hue of the new group"
// Adding colours on the fly.
constexpr int AddColoursNamePrompt = 40;     // "Name"
constexpr int AddColoursNoPalette = 143;     // "No palette (100% custom)"
constexpr int AddColoursPanel = 660;         // "Add colours on the fly"
constexpr int AddColoursSwitch = 661;        // " Make a table of the picture's colours"
constexpr int NewColours = 662;              // "New colours"
constexpr int OnlyCustomColours = 663;       // " Only custom colours"
constexpr int AddColoursPaletteLabel = 664;  // "Palette"
// Saving and printing the mosaic picture.
constexpr int SaveMosaic = 665;              // "Save mosaic"
constexpr int ShowSavedMosaic = 666;         // "Show saved mosaic"
constexpr int OpenSavedPdf = 667;            // "Open saved PDF file"
constexpr int PrintMosaic = 668;             // "Print mosaic"
constexpr int AllPictures = 669;             // "All"
constexpr int JpegPictures = 670;            // "Compressed bitmaps"
constexpr int BmpPictures = 671;             // "Bitmaps"
constexpr int PngPictures = 672;             // "Portable Network Graphics"
constexpr int PageFill = 673;                // "Page fill"
constexpr int CenterPicture = 674;           // "Center the picture"
constexpr int PrintScale = 675;              // "Scale"
constexpr int PagesOverWidth = 676;          // "Nr. of pages over width"
constexpr int PagesOverHeight = 677;         // "Nr. of pages over height"
constexpr int PrintButton = 678;             // "Print"
constexpr int PrintPreview = 679;            // "Print preview"
constexpr int PrintToPdf = 680;              // "Print to PDF file"
constexpr int PaperLabel = 681;              // "Paper"
constexpr int PageLayoutGroup = 682;         // "Page layout"
// Perceptual matching and the colour accuracy of a mosaic.
constexpr int ColourDistance = 683;          // "Colour distance"
constexpr int ColourMetrics = 684;           // "RGB", "CIE76 (Lab)", "CIE94", "CIEDE2000" (684..687)
constexpr int ColourAccuracy = 688;          // "Colour accuracy (ΔE2000)"
constexpr int AccuracyMean = 689;            // "mean"
constexpr int AccuracyP95 = 690;             // "95 % within"
constexpr int ErrorHeatMapHint = 691;        // "The colour error of every stud: ..."

}  // namespace tessellora::intf

// [tips] of the controls. Keys up to 271 are the product's own numbering;
// keys from 280 are ours, and so are the hints of the colour limiting,
// matching and 3D display controls (200..214).
namespace tessellora::tips {

constexpr int CreateMosaic = 280;
constexpr int HorizontalStuds = 281;
constexpr int VerticalStuds = 282;
constexpr int AutoVerticalSize = 283;
constexpr int AutoCrop = 284;
constexpr int RotateSource = 285;
constexpr int Baseplate = 286;
constexpr int PixelsPerStud = 287;
constexpr int ResizeMethod = 288;
constexpr int ColourMode = 289;
constexpr int ColourList = 290;
constexpr int Language = 291;
constexpr int GroupHelp = 292;
constexpr int ZoomBar = 293;
constexpr int Fit = 294;
constexpr int FullSize = 295;
constexpr int ShowFollowMe = 296;
constexpr int BrickedLikeAWall = 297;
constexpr int SaveAtExit = 298;
// Colour limiting, matching and the 3D display.
constexpr int LimitColours = 200;
constexpr int ColourLimit = 201;
constexpr int IterateToTarget = 202;
constexpr int IterationSpeed = 203;
constexpr int MinimumAmount = 204;
constexpr int MinimumPercent = 205;
constexpr int DitherMix = 206;
constexpr int IncludeHue = 207;
constexpr int CartoonColours = 208;
constexpr int CartoonColourCount = 209;
constexpr int UseAllColoursAgain = 210;
constexpr int ShowBrickIn3D = 211;
constexpr int StudDisplay = 212;
constexpr int DepthIntensity = 213;
constexpr int ShadeColourDepth = 214;
constexpr int MinimiseSingles = 215;
constexpr int OptimiseCost = 216;
constexpr int UseLShapes = 217;
constexpr int SetPrice = 218;
constexpr int StripPrice = 219;
constexpr int RandomSeed = 220;

}  // namespace tessellora::tips

// [information]: the help texts of the groups.
namespace tessellora::info {

constexpr int BaseGroup = 1;        // the source picture
constexpr int MatchGroup = 8;       // resizing and colours
constexpr int MiniCostGroup = 9;    // the Ministeck options
constexpr int Prefs3DGroup = 15;    // the 3D display of the result
constexpr int PrefsSaveGroup = 16;  // preferences
constexpr int SizeGroup = 17;       // size
constexpr int MainHelp = 25;        // the main window
constexpr int PrintHelp = 30;       // the PDF blueprint's print panel
constexpr int AmountHelp = 40;      // the cost summary window

}  // namespace tessellora::info
