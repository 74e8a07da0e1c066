/*
 * Runs a failure's text through platform::PrintableText, so callers can pass raw messages.
 */
#include "trainees/StoreStatus.h"

#include "platform/PrintableText.h"

namespace trainees {

StoreStatus Failed(StoreFailure failure, const std::string& text) {
    return {failure, platform::PrintableText(text, platform::AsciiLine(200))};
}

}  // namespace trainees
