#pragma once
// Key numbers of the texts the logic quotes. Keys up to 200 of [interactive]
// are the product's own numbering; keys from 201 are ours for texts that have
// no number of their own.

namespace tessellora::iact {

constexpr int Pegs = 1;                    // "Pegs"
constexpr int MaximumSizeExceeded = 8;     // "Maximum size exceeded!"
constexpr int Size = 10;                   // "Size"
constexpr int NameOfNewProject = 38;       // "Name of the new project"
constexpr int DoubleBricksDetected = 43;
constexpr int EstimatedCost = 44;          // "Est. Cost"   // "Double bricks detected ("
constexpr int TakesAMinute = 56;           // "This may take a minute or more"
constexpr int ColoursAreEqual = 69;        // "The following colours are equal"
constexpr int HighRiskWrongColours = 76;   // "There is a high risk of wrongly selected colours."
constexpr int ReplaceOrRemoveBricks = 79;  // "). Please replace or remove these bricks."
constexpr int NoDistinctionDoubles = 81;   // "Tessellora will not distinguish between ..."
constexpr int ProjectName = 83;            // "Project name"
constexpr int ProjectFile = 84;            // "Project file"
constexpr int AlreadyExists = 90;          // "already exists."
constexpr int ReplaceThisFile = 125;       // "Do you want to replace this file?"
constexpr int FindingColours = 191;       // "Finding the best matching colours"
constexpr int FatalStart = 183;            // "Fatal error: the application could not start ..."
constexpr int FatalContact = 184;          // what to do about a fatal start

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
constexpr int OutdatedSignature = 217;     // "The colour table has an outdated ..."
constexpr int PricingMayBeWrong = 218;     // "The pricing and availability data may be incorrect."
constexpr int ReplaceOldValues = 219;      // "Do you wish to replace the old values ..."
constexpr int TableTooLarge = 220;          // "The table is too large to be read"
// Brick kinds and fitting.
constexpr int MixedLegoDuplo = 221;      // "You have a mixed brick selection of LEGO and DUPLO."
constexpr int MixedPlatesBricks = 222;   // "You have a mixed selection of plates and bricks."
constexpr int MultipleStudWidths = 223;  // "The current set has bricks with multiple stud widths."
constexpr int EqualStudWidths = 224;     // "Please make sure all studs have equal width."
constexpr int ContinueQuestion = 123;    // "Do you want to continue?"
constexpr int NotCompleted = 225;        // "The mosaic could not be completed with the current choice of bricks."
constexpr int AddShapeVariety = 226;     // "Please add more shape variety."
constexpr int FittingBricks = 227;       // "Fitting the bricks"
constexpr int DrawingMosaic = 228;       // "Drawing the mosaic"         // "The table is too large"

}  // namespace tessellora::iact

// [interface] texts of the windows. Keys up to 394 are the product's own
// numbering; keys from 400 are ours for captions that have no number of
// their own.
namespace tessellora::intf {

constexpr int ColourModes = 46;          // 46..53: "Original colours" .. "Floyd-Steinberg (B&W)"
constexpr int AmountOfColoursUsed = 83;  // "Amount of colours used"
constexpr int VerticalStuds = 116;       // "Vertical studs"
constexpr int CancelMosaic = 126;        // "Cancel mosaic"
constexpr int ResizeMethods = 157;       // 157..160: "Smooth (linear)" .. "Smart (preserve edges)"
constexpr int CreateMosaic = 283;        // "Create mosaic"

constexpr int Studs = 400;             // "Studs"
constexpr int LShape = 401;            // "L-shape"
constexpr int FileMenu = 402;          // "&File"
constexpr int OpenPicture = 403;       // "Open picture..."
constexpr int OpenColourTable = 404;   // "Open colour table..."
constexpr int OpenProject = 405;       // "Open project..."
constexpr int SaveProject = 406;       // "Save project..."
constexpr int Exit = 407;              // "Exit"
constexpr int RecentPictures = 408;    // "Recent pictures"
constexpr int HorizontalStuds = 409;   // "Horizontal studs"
constexpr int AutoVerticalSize = 410;  // "Automatic vertical size"
constexpr int AutoCrop = 411;          // "Automatic crop according to size"
constexpr int RotateSource = 412;      // " Rotate source"
constexpr int ApplyBaseplate = 413;    // " Apply"
constexpr int PixelsPerStud = 414;     // "Pixels per stud"
constexpr int ResizeMethod = 415;      // "Resize method"
constexpr int ColourMode = 416;        // "Colour mode"
constexpr int Colours = 417;           // "Colours"
constexpr int ResultViewer = 418;      // " Result Viewer "
constexpr int Logbook = 419;           // "Logbook"
constexpr int Fit = 420;               // "Fit"
constexpr int FullSize = 421;          // "100 %"
constexpr int ShowFollowMe = 422;      // "Show follow-me text"
constexpr int Baseplate = 423;         // "Baseplate"
constexpr int Size = 424;              // "Size"
constexpr int SourcePicture = 425;     // "Source picture"
constexpr int OpenPictureTitle = 426;  // "Open a picture"
constexpr int Pictures = 427;          // "Pictures"
constexpr int ColourTables = 428;      // "Colour tables"
constexpr int Projects = 429;          // "Projects"
constexpr int Zoom = 430;              // "Zoom"

}  // namespace tessellora::intf
