#include "platform/video_library.h"

namespace ludora {

LUDORA_LIBRARY_ACCESSOR(AvFormatLibrary, AvFormat, LUDORA_AVFORMAT_FUNCTIONS, LUDORA_LIBRARY_LOAD,
                        "libavformat.so.59", "libavformat.so")
LUDORA_LIBRARY_ACCESSOR(AvCodecLibrary, AvCodec, LUDORA_AVCODEC_FUNCTIONS, LUDORA_LIBRARY_LOAD, "libavcodec.so.59",
                        "libavcodec.so")
LUDORA_LIBRARY_ACCESSOR(AvUtilLibrary, AvUtil, LUDORA_AVUTIL_FUNCTIONS, LUDORA_LIBRARY_LOAD, "libavutil.so.57",
                        "libavutil.so")
LUDORA_LIBRARY_ACCESSOR(SwScaleLibrary, SwScale, LUDORA_SWSCALE_FUNCTIONS, LUDORA_LIBRARY_LOAD, "libswscale.so.6",
                        "libswscale.so")

}  // namespace ludora
