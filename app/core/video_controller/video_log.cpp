/*
 * Defines the logging category lcVideo, which log filter rules address as "quillane.video".
 */
#include "core/video_controller/video_log.h"

Q_LOGGING_CATEGORY(lcVideo, "quillane.video")
