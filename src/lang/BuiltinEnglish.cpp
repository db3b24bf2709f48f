// The English texts built into the program. They are written out as
// English.lan when no language file exists, and stand in for any language
// file that cannot be read.

#include "lang/LanguageTexts.h"

namespace tessellora {

namespace {

struct BuiltinText {
  TextSection section;
  int key;
  const char* text;
};

constexpr BuiltinText kEnglish[] = {
    {TextSection::Interface, 83, "Amount of colours used"},
    {TextSection::Interface, 116, "Vertical studs"},
    {TextSection::Interface, 126, "Cancel mosaic"},
    {TextSection::Interface, 283, "Create mosaic"},
    {TextSection::Interface, 46, "Original colours"},
    {TextSection::Interface, 47, "Despeckled colours"},
    {TextSection::Interface, 48, "Dithered colours"},
    {TextSection::Interface, 49, "Greyscale"},
    {TextSection::Interface, 50, "Black & white (automatic)"},
    {TextSection::Interface, 51, "Black & white (maximum)"},
    {TextSection::Interface, 52, "Black & white (dithered)"},
    {TextSection::Interface, 53, "Floyd-Steinberg (B&W)"},
    {TextSection::Interface, 157, "Smooth (linear)"},
    {TextSection::Interface, 158, "Sharp"},
    {TextSection::Interface, 159, "Balanced"},
    {TextSection::Interface, 160, "Smart (preserve edges)"},
    {TextSection::Interface, 500, "Studs"},
    {TextSection::Interface, 501, "L-shape"},
    {TextSection::Interface, 502, "&File"},
    {TextSection::Interface, 503, "Open picture..."},
    {TextSection::Interface, 504, "Open colour table..."},
    {TextSection::Interface, 505, "Open project..."},
    {TextSection::Interface, 506, "Save project..."},
    {TextSection::Interface, 507, "Exit"},
    {TextSection::Interface, 508, "Recent pictures"},
    {TextSection::Interface, 509, "Horizontal studs"},
    {TextSection::Interface, 510, "Automatic vertical size"},
    {TextSection::Interface, 511, "Automatic crop according to size"},
    {TextSection::Interface, 512, " Rotate source"},
    {TextSection::Interface, 513, " Apply"},
    {TextSection::Interface, 514, "Pixels per stud"},
    {TextSection::Interface, 515, "Resize method"},
    {TextSection::Interface, 516, "Colour mode"},
    {TextSection::Interface, 517, "Colours"},
    {TextSection::Interface, 518, " Result Viewer "},
    {TextSection::Interface, 519, "Logbook"},
    {TextSection::Interface, 520, "Fit"},
    {TextSection::Interface, 521, "100 %"},
    {TextSection::Interface, 522, "Show follow-me text"},
    {TextSection::Interface, 523, "Baseplate"},
    {TextSection::Interface, 524, "Size"},
    {TextSection::Interface, 525, "Source picture"},
    {TextSection::Interface, 526, "Open a picture"},
    {TextSection::Interface, 527, "Pictures"},
    {TextSection::Interface, 528, "Colour tables"},
    {TextSection::Interface, 529, "Projects"},
    {TextSection::Interface, 530, "Zoom"},
    {TextSection::Interface, 3, "Source analysis"},
    {TextSection::Interface, 7,
     "\xE2\x80\x9C"
     "Bricklink\xE2\x80\x9D colour table"},
    {TextSection::Interface, 389, "Cost and amount summary"},
    {TextSection::Interface, 390, "Bricks and colours"},
    {TextSection::Interface, 450, "Language"},
    {TextSection::Interface, 451, "Preferences"},
    {TextSection::Interface, 452, "Tools"},
    {TextSection::Interface, 453, "pixels"},
    {TextSection::Interface, 454, "Builder"},
    {TextSection::Interface, 455, "Print options"},
    {TextSection::Interface, 456, "Information"},
    {TextSection::Interface, 457, "Controls and settings"},
    {TextSection::Interface, 458, "Web update"},
    {TextSection::Interface, 459, "Goo result"},
    {TextSection::Interface, 460,
     "The colours, costs, amounts and active set of the colour table will be edited here."},
    {TextSection::Interface, 461,
     "Single bricks of the finished mosaic will be selected, recoloured and reshaped here."},
    {TextSection::Interface, 462,
     "The BrickLink catalogue with its parts, colours and prices will be shown here."},
    {TextSection::Interface, 463, "The pages and the layout of a printed result will be chosen here."},
    {TextSection::Interface, 464, "The source and the result will be analysed in other colour spaces here."},
    {TextSection::Interface, 465, "The progress of long commands and the about text will be shown here."},
    {TextSection::Interface, 466,
     "The controls of the main window will be shown here in a window of their own."},
    {TextSection::Interface, 467, "Updates of the program will be found and installed here."},
    {TextSection::Interface, 468, "A picture warped with the Goo tool will be shown here."},
    {TextSection::Interface, 469, "The amounts and costs per brick and colour will be summed up here."},
    {TextSection::Interface, 470, "?"},
    {TextSection::Interactive, 147, "Main interface"},
    {TextSection::Interactive, 148, "Information on"},
    {TextSection::Tips, 280, "Make the mosaic from the source picture, or stop the one being made"},
    {TextSection::Tips, 281, "Width of the mosaic in studs"},
    {TextSection::Tips, 282, "Height of the mosaic in studs"},
    {TextSection::Tips, 283, "Keep the proportions of the picture when the width changes"},
    {TextSection::Tips, 284, "Crop the picture to the proportions of the mosaic"},
    {TextSection::Tips, 285, "Turn the source picture a quarter"},
    {TextSection::Tips, 286, "Size of the baseplates the mosaic is built on"},
    {TextSection::Tips, 287, "Pixels per stud of the result picture"},
    {TextSection::Tips, 288, "How the picture is scaled to one pixel per stud"},
    {TextSection::Tips, 289, "How the colours of the picture are prepared before matching"},
    {TextSection::Tips, 290, "The colours of the table; only ticked colours are used"},
    {TextSection::Tips, 291, "Language of the texts of the program"},
    {TextSection::Tips, 292, "Help on this group"},
    {TextSection::Tips, 293, "Zoom of the result picture"},
    {TextSection::Tips, 294, "Fit the whole result in the window"},
    {TextSection::Tips, 295, "Show the result at its own size"},
    {TextSection::Tips, 296, "Name the brick under the mouse"},
    {TextSection::Information, 1,
     "The source picture is the photograph the mosaic is made of. Open it with the File menu or pick one "
     "of the recent pictures. Draw a rectangle on the picture to choose the part that becomes the mosaic."},
    {TextSection::Information, 8,
     "The picture is first scaled to one pixel per stud, then every pixel gets the nearest active colour "
     "of the table.<ul><li>The resize method decides how the pixels are averaged.</li><li>The colour mode "
     "prepares the colours: despeckled, dithered, greyscale or black and white.</li><li>Untick a colour to "
     "keep it out of the mosaic.</li></ul>"},
    {TextSection::Information, 16,
     "The language of every text of the program can be changed while it runs. The choice is kept with the "
     "settings."},
    {TextSection::Information, 17,
     "The size of the mosaic in studs. With the automatic vertical size the height follows the proportions "
     "of the picture. A baseplate makes the size a whole number of plates when it is applied."},
    {TextSection::Information, 25,
     "Open a picture, choose the size and the colours, and press Create mosaic. The result appears in the "
     "result viewer."},
    {TextSection::Interactive, 1, "Pegs"},
    {TextSection::Interactive, 8, "Maximum size exceeded!"},
    {TextSection::Interactive, 10, "Size"},
    {TextSection::Interactive, 38, "Name of the new project"},
    {TextSection::Interactive, 43, "Double bricks detected ("},
    {TextSection::Interactive, 44, "Est. Cost"},
    {TextSection::Interactive, 56, "This may take a minute or more"},
    {TextSection::Interactive, 69, "The following colours are equal"},
    {TextSection::Interactive, 76, "There is a high risk of wrongly selected colours."},
    {TextSection::Interactive, 79, "). Please replace or remove these bricks."},
    {TextSection::Interactive, 81, "Tessellora will not distinguish between these double bricks sizes."},
    {TextSection::Interactive, 83, "Project name"},
    {TextSection::Interactive, 84, "Project file"},
    {TextSection::Interactive, 90, "already exists."},
    {TextSection::Interactive, 125, "Do you want to replace this file?"},
    {TextSection::Interactive, 183,
     "Fatal error: the application could not start due to errors (missing files or data)."},
    {TextSection::Interactive, 184,
     "Please reinstall Tessellora, or send the error code below to its makers."},
    {TextSection::Interactive, 201, "Table cannot be read. Errors were detected "},
    {TextSection::Interactive, 202, "No valid dataset was found"},
    {TextSection::Interactive, 203, "No valid brick data was found"},
    {TextSection::Interactive, 204, "No bricks are associated with a colour set"},
    {TextSection::Interactive, 205, "Colour data is not valid for a colour"},
    {TextSection::Interactive, 206, "Brick data is missing for set"},
    {TextSection::Interactive, 207, "Brick data is not valid for brick"},
    {TextSection::Interactive, 208, "Settings data is missing"},
    {TextSection::Interactive, 209, "Mosaic blue print data is missing"},
    {TextSection::Interactive, 210, "ERROR: failed to read the data file"},
    {TextSection::Interactive, 211, "The following files:"},
    {TextSection::Interactive, 212, "were not found in the input file data."},
    {TextSection::Interactive, 213, "These files will be excluded from the library."},
    {TextSection::Interactive, 214, "The project source file could not be found."},
    {TextSection::Interactive, 215, "The current source picture will be used instead."},
    {TextSection::Interactive, 216, "Error in reading project file. Please repair the file and try again."},
    {TextSection::Interactive, 217,
     "The colour table has an outdated \xE2\x80\x9C"
     "Bricklink\xE2\x80\x9D Database signature"},
    {TextSection::Interactive, 218, "The pricing and availability data may be incorrect."},
    {TextSection::Interactive, 219,
     "Do you wish to replace the old values with the current database values?"},
    {TextSection::Interactive, 220, "The table is too large to be read"},
    {TextSection::Interactive, 123, "Do you want to continue?"},
    {TextSection::Interactive, 221, "You have a mixed brick selection of LEGO and DUPLO."},
    {TextSection::Interactive, 222, "You have a mixed selection of plates and bricks."},
    {TextSection::Interactive, 223, "The current set has bricks with multiple stud widths."},
    {TextSection::Interactive, 224, "Please make sure all studs have equal width."},
    {TextSection::Interactive, 225, "The mosaic could not be completed with the current choice of bricks."},
    {TextSection::Interactive, 226, "Please add more shape variety."},
    {TextSection::Interactive, 191, "Finding the best matching colours"},
    {TextSection::Interactive, 227, "Fitting the bricks"},
    {TextSection::Interactive, 228, "Drawing the mosaic"},
};

LanguageTexts MakeBuiltinEnglish() {
  LanguageTexts texts;
  for (const auto& entry : kEnglish) texts.Set(entry.section, entry.key, entry.text);
  return texts;
}

}  // namespace

const LanguageTexts& LanguageTexts::BuiltinEnglish() {
  static const LanguageTexts english = MakeBuiltinEnglish();
  return english;
}

}  // namespace tessellora
