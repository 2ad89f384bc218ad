// The way to the alarm program `buzo`, which rings the day's alarm appointments for the
// program: find it, start it when nobody listens, ask whether it is ready, hand it the
// records, say the hand-over is complete. The interface is plain C++ so that the hand-over
// runs in tests against a fake; the real channel is a local socket (src/qt/qt_alarm_channel).
//
// On the wire (both ends are ours: src/qt and src/alarm) every message is a frame of an 8-byte
// header, the message id and the payload length as little-endian 32-bit numbers, followed by
// the payload. Every message is answered with a frame of the same id and a 4-byte answer, so
// the sender knows the alarm program has handled it (a message is handled before the call
// returns, as the records are only lent during it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/file_path.h"

namespace q4 {

// The name the alarm program listens under.
inline constexpr char kAlarmServerName[] = "ZELMWECKER";

// The three messages of the hand-over.
inline constexpr std::uint32_t kAlarmAskReady = 0x40C;  // answer 1 when ready to take appointments
inline constexpr std::uint32_t kAlarmTake = 0x40E;      // payload: the hand-over records
inline constexpr std::uint32_t kAlarmComplete = 0x40D;  // the hand-over is complete

class AlarmChannel {
 public:
  virtual ~AlarmChannel() = default;
  // Looks for a running alarm program and keeps to the first one found; true when there is one.
  virtual bool findListener() = 0;
  // Starts the program file at `path` without a window of its own in front (the minimized
  // start); false when it cannot be started.
  virtual bool startProgram(const FilePath& path) = 0;
  // Lets other programs run once (a freshly started one gets the processor).
  virtual void yieldToOthers() = 0;
  // Asks the listener found whether it is ready; its answer, or none when it is gone.
  virtual std::optional<std::uint32_t> askReady() = 0;
  // Hands over the block of records (the listener copies what it needs while handling it).
  virtual void sendRecords(const std::vector<std::uint8_t>& block) = 0;
  virtual void sendComplete() = 0;
};

// --- the frame format of the local channel ---

inline constexpr std::size_t kAlarmFrameHeaderSize = 8;
// No hand-over comes near this (65535 records of 260 bytes are 17 MB); a longer frame is
// taken as garbage and ends the connection.
inline constexpr std::uint32_t kAlarmFrameMaxPayload = 32u * 1024u * 1024u;

struct AlarmFrame {
  std::uint32_t message = 0;
  std::vector<std::uint8_t> payload;
};

inline std::vector<std::uint8_t> encodeAlarmFrame(std::uint32_t message,
                                                  const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> out(kAlarmFrameHeaderSize + payload.size());
  putU32(out.data(), message);
  putU32(out.data() + 4, static_cast<std::uint32_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), out.begin() + kAlarmFrameHeaderSize);
  return out;
}

// The answer frame: the message id and a 4-byte value.
inline std::vector<std::uint8_t> encodeAlarmAnswer(std::uint32_t message, std::uint32_t value) {
  std::vector<std::uint8_t> payload(4);
  putU32(payload.data(), value);
  return encodeAlarmFrame(message, payload);
}

enum class FrameResult { complete, needMore, invalid };

// Takes one frame off the front of `buffer` when it holds a whole one.
inline FrameResult takeAlarmFrame(std::vector<std::uint8_t>& buffer, AlarmFrame& frame) {
  if (buffer.size() < kAlarmFrameHeaderSize) return FrameResult::needMore;
  const std::uint32_t length = getU32(buffer.data() + 4);
  if (length > kAlarmFrameMaxPayload) return FrameResult::invalid;
  if (buffer.size() < kAlarmFrameHeaderSize + length) return FrameResult::needMore;
  frame.message = getU32(buffer.data());
  frame.payload.assign(buffer.begin() + kAlarmFrameHeaderSize,
                       buffer.begin() + kAlarmFrameHeaderSize + length);
  buffer.erase(buffer.begin(), buffer.begin() + kAlarmFrameHeaderSize + length);
  return FrameResult::complete;
}

// Where the socket of the alarm program lives: in the user's private runtime directory
// (platform/private_directory.h), so that two people on one machine never reach each other's
// alarm program and nobody takes the name first. Empty when there is no such directory (or
// its path is too long for a socket): there is then no channel.
std::string alarmServerPath();

}  // namespace q4
