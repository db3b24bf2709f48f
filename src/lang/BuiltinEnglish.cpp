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
    {TextSection::Interface, 400, "Studs"},
    {TextSection::Interface, 401, "L-shape"},
    {TextSection::Interface, 402, "&File"},
    {TextSection::Interface, 403, "Open picture..."},
    {TextSection::Interface, 404, "Open colour table..."},
    {TextSection::Interface, 405, "Open project..."},
    {TextSection::Interface, 406, "Save project..."},
    {TextSection::Interface, 407, "Exit"},
    {TextSection::Interface, 408, "Recent pictures"},
    {TextSection::Interface, 409, "Horizontal studs"},
    {TextSection::Interface, 410, "Automatic vertical size"},
    {TextSection::Interface, 411, "Automatic crop according to size"},
    {TextSection::Interface, 412, " Rotate source"},
    {TextSection::Interface, 413, " Apply"},
    {TextSection::Interface, 414, "Pixels per stud"},
    {TextSection::Interface, 415, "Resize method"},
    {TextSection::Interface, 416, "Colour mode"},
    {TextSection::Interface, 417, "Colours"},
    {TextSection::Interface, 418, " Result Viewer "},
    {TextSection::Interface, 419, "Logbook"},
    {TextSection::Interface, 420, "Fit"},
    {TextSection::Interface, 421, "100 %"},
    {TextSection::Interface, 422, "Show follow-me text"},
    {TextSection::Interface, 423, "Baseplate"},
    {TextSection::Interface, 424, "Size"},
    {TextSection::Interface, 425, "Source picture"},
    {TextSection::Interface, 426, "Open a picture"},
    {TextSection::Interface, 427, "Pictures"},
    {TextSection::Interface, 428, "Colour tables"},
    {TextSection::Interface, 429, "Projects"},
    {TextSection::Interface, 430, "Zoom"},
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
