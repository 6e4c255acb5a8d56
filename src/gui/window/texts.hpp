/*
 * Holds the wording the window shows: its title, help, questions, refusals, and the word lists for
 * the result screen. The constants are plain literals that become QStrings where they are used,
 * and being inline they can be included from several sources without clashing. Some are finished
 * sentences, while others have a gap to fill or are fragments set into a sentence elsewhere, so a
 * change of wording must still fit that place.
 */
#pragma once

#include <QString>

#include "util/version.hpp"

// The window's own texts, word for word.
namespace pebble::gui::texts {

// The compiler joins these neighbouring literals, so PEBBLE_VERSION has to be a string literal
// itself, not a number.
inline constexpr const char* kWindowTitle = "Pebblestorm v" PEBBLE_VERSION " by Quenwick";
inline constexpr const char* kGenerating = "Seed is generating... Please wait!";

// The text names controls and their places (fields above, Flags on the left, Randomize at the
// bottom right), so it has to change along with the main screen's layout.
inline constexpr const char* kWelcome =
    "Welcome to Pebblestorm! To get started, browse for a Super Smash Bros. Melee v1.02 ISO path and an output "
    "path and input them in the fields above (they will be remembered). If you leave the 'seed' field blank, a "
    "random seed will be assigned. You may then configure the randomizer however you wish by checking various "
    "'Flags' on the left, however the default settings work fine too! Hover over a Flag to see what it does. Once "
    "you've selected all the options you want, click Randomize at the bottom right and a new ISO will be created at "
    "the path you specified. Any ISO generated with the same seed and settings should be compatible to play online! "
    "All seeds should also be console compatible. Have fun, and randomize often!";

inline constexpr const char* kShuffleHelp =
    "Puts all hitboxes into a pool, shuffles them, and redistributes them. This could turn Jigglypuff's Rest into "
    "Captain Falcon's knee, for example. The percentage dictates the chance a hitbox will be added to the pool. "
    "Balanced will create tiered pools where hitboxes are grouped based on their relative power level, making it so "
    "really strong moves only shuffle with other really strong moves, or weak moves only shuffle with weak moves, "
    "etc...";

// Worded to be answered with yes or no, where yes means that the existing custom flags are lost.
inline constexpr const char* kImportQuestion =
    "Warning! Importing flags will overwrite all existing custom flags. If you only want to add a few flags, try "
    "using 'Add New Flag' instead. Continue?";

// The headlines of what stops a run or the kit's making before it starts; the text says what to do.
inline constexpr const char* kCannotRandomizeYet = "Cannot randomize yet";
inline constexpr const char* kCannotMakeKitYet = "Cannot make the game kit yet";

// The line beside "Make game kit from this disc" while kit files are missing.
inline constexpr const char* kKitFileMissing =
    "The game kit lacks %1 file, so Randomize is off: press the button to make it from your disc.";
// The plural twin of the text above, differing in "files" and "them". In both, %1 is the marker
// that QString::arg replaces, and it must survive any rewording.
inline constexpr const char* kKitFilesMissing =
    "The game kit lacks %1 files, so Randomize is off: press the button to make them from your disc.";
// Randomize asked for (by Enter, or with files gone since the start) while kit files are missing.
inline constexpr const char* kKitMissing =
    "Files of the game kit are missing. Press \"Make game kit from this disc\" on the main screen to make them "
    "from your disc, then try again.";

// The box when the online seed service fails: the image is made all the same.
inline QString network_error(const QString& reason) {
    // The reason is set between a colon and a full stop, so it should be a fragment without its
    // own: "it timed out" gives "Your seed has no share link: it timed out. The image is made all
    // the same."
    return "Your seed has no share link: " + reason +
           ". The image is made all the same. The service may be down or there may be no internet connection.";
}

// Each has to read well between "Your" and "seed", as in "Your amazing seed generated
// successfully!"
inline constexpr const char* kAffirmations[] = {"amazing",          "wonderful", "excellent", "outstanding",
                                                "expertly-crafted", "awesome",   "genius",    "crazy"};

// Each is a non-empty singular noun that follows "Buy me a" or "Buy me an". The article is picked
// from the first letter alone, so a word like "Unicorn Cake" would come out as "an Unicorn Cake"
// and does not belong here.
inline constexpr const char* kTreats[] = {"Coffee",
                                          "Ice Cream Cone",
                                          "Burger",
                                          "Plate of Spaghetti",
                                          "Bowl of Goulash",
                                          "Taco",
                                          "Soda",
                                          "Lollipop",
                                          "Root Beer Float",
                                          "Sundae",
                                          "Quesadilla",
                                          "Cheesecake",
                                          "Sweet Tea",
                                          "Bubble Tea",
                                          "Plate of Alfredo",
                                          "Salad",
                                          "Bowl of Soup",
                                          "Gyro",
                                          "Pizza",
                                          "Calzone",
                                          "Candy Bar"};

}  // namespace pebble::gui::texts
