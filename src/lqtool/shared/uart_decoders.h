#pragma once

#include "src/lqtool/shared/uart_protocol.h"

// The reply decoders the serial layers share. Each fills the reply values in order from the
// frame (offsets are frame offsets; values zero-extended, little-endian) and returns 0, except
// the acknowledgement's, which returns the device's status byte.
namespace lqtool {

UartStatus UartDecodeLevel(const uint8_t* frame, size_t length, UartReplyFields& reply);
UartStatus UartDecodeInfo(const uint8_t* frame, size_t length, UartReplyFields& reply);
UartStatus UartDecodeVersion(const uint8_t* frame, size_t length, UartReplyFields& reply);
UartStatus UartDecodeState(const uint8_t* frame, size_t length, UartReplyFields& reply);
UartStatus UartDecodeWord(const uint8_t* frame, size_t length, UartReplyFields& reply);
UartStatus UartDecodeByte(const uint8_t* frame, size_t length, UartReplyFields& reply);
UartStatus UartDecodeTriple(const uint8_t* frame, size_t length, UartReplyFields& reply);
// The data bytes between the header and the checksum, into the reply block.
UartStatus UartDecodeBlock(const uint8_t* frame, size_t length, UartReplyFields& reply);
UartStatus UartDecodeDword(const uint8_t* frame, size_t length, UartReplyFields& reply);
UartStatus UartDecodePair(const uint8_t* frame, size_t length, UartReplyFields& reply);
UartStatus UartDecodeStatus(const uint8_t* frame, size_t length, UartReplyFields& reply);

}  // namespace lqtool
