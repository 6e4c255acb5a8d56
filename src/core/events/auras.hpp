/*
 * Holds the display names of the auras and declares the lookup from a stored value to its name.
 * The position in the table is the key: aura_name divides the stored value by 4 and uses the
 * result as the index, so an entry added or removed in the middle would rename everything after
 * it. The numbers beside the entries are comments for the reader and take no part in the lookup.
 * The lookup runs one way only, because a repeated name does not identify a single value: "Brief
 * Blue" stands at both 124 and 380.
 */
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

namespace pebble {

// Aura names by stored value / 4: the 9-bit aura field holds 0 to 508 in steps of 4, and several
// values share a name. The names are data and stay as written.
inline constexpr std::string_view kAuras[] = {
    "Nothing",                                        // 0
    "Nothing",                                        // 4
    "White Flash (Continuous)",                       // 8
    "Yellow Flash (Continuous)",                      // 12
    "White (Short)",                                  // 16
    "Flashing White",                                 // 20
    "Flashing Black",                                 // 24
    "Lens Flare",                                     // 28
    "Healing Effect",                                 // 32
    "Slow White Flashing",                            // 36
    "White Fade",                                     // 40
    "Fire (Shortest)",                                // 44
    "Fire (Shorter)",                                 // 48
    "Fire (Longer)",                                  // 52
    "Fire (Longest)",                                 // 56
    "Electric (Shortest)",                            // 60
    "Electric (Shorter)",                             // 64
    "Electric (Longer)",                              // 68
    "Electric (Longest)",                             // 72
    "Flashing Black & Electric",                      // 76
    "Flashing Black & Electric",                      // 80
    "Flashing Black & Electric",                      // 84
    "Flashing Black & Electric",                      // 88
    "Flashing Black & Electric",                      // 92
    "Flashing Black & Electric",                      // 96
    "Flashing Black & Electric",                      // 100
    "Flashing Black & Electric",                      // 104
    "Flashing Black & Electric",                      // 108
    "Flashing Black & Electric",                      // 112
    "Flashing Black & Electric",                      // 116
    "Flashing Black & Electric",                      // 120
    "Brief Blue",                                     // 124
    "Nothing",                                        // 128
    "Nothing",                                        // 132
    "Nothing",                                        // 136
    "Darkness (Shortest)",                            // 140
    "Darkness (Shorter)",                             // 144
    "Darkness (Longer)",                              // 148
    "Darkness (Longest)",                             // 152
    "Dark Red",                                       // 156
    "Dark Red (Longer)",                              // 160
    "Pink",                                           // 164
    "Pink (Longer)",                                  // 168
    "Black Tint",                                     // 172
    "Brief Red",                                      // 176
    "Flashing Yellow",                                // 180
    "Flashing Yellow",                                // 184
    "Flashing Yellow (Glows)",                        // 188
    "Yellow Fade",                                    // 192
    "Orange (Long)",                                  // 196
    "Flashing Bluegreen",                             // 200
    "Brief Yellow",                                   // 204
    "Brief White",                                    // 208
    "Flashing White w/ Lens Flare",                   // 212
    "Flashing White w/ Lens Flare",                   // 216
    "Brief Yellow",                                   // 220
    "Breif Yellow & Orange",                          // 224
    "White with Cloud Above",                         // 228
    "White with Cloud Around",                        // 232
    "Flashing w/ Much Lens Flare",                    // 236
    "Flashing White (Slow)",                          // 240
    "Flashing White (Slow)",                          // 244
    "Flashing White (Faster)",                        // 248
    "Dark Red (Gets Brighter Over Time)",             // 252
    "Flashing Dark Red",                              // 256
    "White w/ Electric",                              // 260
    "Nothing",                                        // 264
    "Flashing Electric",                              // 268
    "Fast Flashing White w/ Electric",                // 272
    "Flashing Blue w/ Electric w/ Lens Flare",        // 276
    "Fast Flashing White",                            // 280
    "Fire Glow from Behind",                          // 284
    "Fast Flashing Yellow",                           // 288
    "Purple Glow from Front",                         // 292
    "Brief Teal",                                     // 296
    "Flashing Bluegreen w/ Electric at Feet",         // 300
    "Flashing Green w/ Lens Flare",                   // 304
    "Full Black",                                     // 308
    "Brief Dark Red",                                 // 312
    "Very Brief Light Blue",                          // 316
    "Whiter Over Time",                               // 320
    "White Fade",                                     // 324
    "Flashing Blue Glow from Front",                  // 328
    "Brief Red/Orange",                               // 332
    "Greener Over Time",                              // 336
    "Fast Flashing Orange",                           // 340
    "Fast Flashing White",                            // 344
    "Fast Flashing White",                            // 348
    "Brief Green",                                    // 352
    "Flashing w/ Lens Flare & Stars",                 // 356
    "Flashing w/ More Lens Flare & Stars",            // 360
    "Pink Glow from Front",                           // 364
    "Flashing White w/ Darkness on Left Hand",        // 368
    "Flashing White w/ Darkness on Right Hand",       // 372
    "Flashing Purple/Pink",                           // 376
    "Brief Blue",                                     // 380
    "Faint Pink Glow from Behind",                    // 384
    "Flashing White and Pink",                        // 388
    "Brief Full White",                               // 392
    "Brief White then Faint Blue",                    // 396
    "Faint Red",                                      // 400
    "Full Black Fade",                                // 404
    "Black",                                          // 408
    "Nothing",                                        // 412
    "Red/Orange Over Time",                           // 416
    "Dark Red",                                       // 420
    "Flashing Red and White with Cloud (Long)",       // 424
    "Flashing White w/ Stars and Lens Flare (Long)",  // 428
    "Sparkles",                                       // 432
    "Flashing Red and Yellow w/ Lens Flare",          // 436
    "Nothing",                                        // 440
    "Very Brief White",                               // 444
    "Orange w/ Firey Glow from Front",                // 448
    "Green Glow from Front to Back",                  // 452
    "Red",                                            // 456
    "Blue",                                           // 460
    "Green",                                          // 464
    "White",                                          // 468
    "Flashing White and Pink w/ Smoke on Ground",     // 472
    "Flashing Yellow",                                // 476
    "Brief White",                                    // 480
    "Brief White w/ Stars",                           // 484
    "Flashing Dark Red",                              // 488
    "Nothing",                                        // 492
    "Nothing",                                        // 496
    "Nothing",                                        // 500
    "Nothing",                                        // 504
    "Nothing",                                        // 508
};
// A 9-bit field has 512 possible values, and 512 / 4 gives 128 entries, the last at index 127 for
// the value 508. Losing or adding a line therefore stops the build, but two swapped entries keep
// the count and pass unnoticed, so the order has to be checked against the numbers beside the
// names.
static_assert(std::size(kAuras) == 128);

// The name of a stored aura value; a value that is not a multiple of 4 has none and is "Unknown".
std::string_view aura_name(std::uint64_t value);

}  // namespace pebble
