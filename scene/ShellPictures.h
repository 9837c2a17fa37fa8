#pragma once

namespace platform {
class PictureBook;
}

namespace plinkora {

// The pictures of the frame around the game, painted at start-up:
//   frame_day, frame_night   256 x 256  the board's frame in each theme
//   slot_day, slot_night     256 x 256  a tray slot in each theme
//   panel_night              480 x 600  the dialog panel of the night theme
//   sparkle                  96 x 96    a four-pointed twinkle with a glow
//   cloud, cloud_night       256 x 128  a soft white cloud, and its moonlit blue
//   shade_day, shade_night   8 x 8      the dimming behind a dialog in each theme
//   icon_gear, icon_trophy, icon_bell_on, icon_bell_off, icon_link, icon_fps
//                            96 x 96    white icons for the home and settings buttons
//   icon_sound_low, icon_sound_medium, icon_sound_high
//                            96 x 96    the speaker with one, two and three waves
class ShellPictures {
public:
    static void AddAll(platform::PictureBook& book);
};

}  // namespace plinkora
