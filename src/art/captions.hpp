// The program-wide caption control that every picture reads.
#pragma once

namespace toly {

struct CaptionControl {
  // 1: pictures are drawn without their caption; any other value: with it.
  float hide_caption = 0;
  float caption_row = 1;
  float caption_column = 1;
};

}  // namespace toly
