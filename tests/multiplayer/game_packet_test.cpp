// The game packet's bytes, the queue's rules and the connection address.
#include "multiplayer/game_packet.h"

#include <gtest/gtest.h>

#include <cstring>

#include "multiplayer/message_queue.h"
#include "multiplayer/multiplayer_state.h"
#include "multiplayer/net_address.h"
#include "multiplayer/wire.h"

namespace ludora {
namespace {

using multiplayer_detail::AsBytes;

// The loop variable is unsigned so that a byte from 0x80 up prints as its own two digits; a
// sign-extended 0xff would start as ffffffff and be cut to three digits by the buffer.
std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02x", c);
    out += b;
  }
  return out;
}

TEST(GamePacket, KeepsTheBytesEveryCopyOfTheGameReads) {
  // By position: 01 is the kind, 02010000 the id 258 with its low byte first, 00 the flag of a
  // real, and the last eight bytes the double 1.5. In the text packet below, the flag is 01, then
  // come a four-byte count of 2 and the letters.
  EXPECT_EQ(Hex(EncodeGamePacket({0, kPacketKindMessage, 258, RValue(1.5)})), "010201000000000000000000f83f");
  EXPECT_EQ(Hex(EncodeGamePacket({0, kPacketKindData, -1, RValue("hi")})), "00ffffffff01020000006869");
  // A longer text is cut at 32000 bytes, and that packet still decodes.
  const std::string packet = EncodeGamePacket({0, kPacketKindMessage, 1, RValue(std::string(40000, 'x'))});
  // The largest packet is a text at its limit: 1 byte of kind, 4 of id, 1 of flag and 4 of count
  // before 32000 of text, 32010 in all.
  EXPECT_EQ(packet.size(), kMaxGamePacket);
  const auto decoded = DecodeGamePacket(AsBytes(packet));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->value.Text(), std::string(32000, 'x'));
}

TEST(GamePacket, DecodesOnlyWhatFitsItsFields) {
  const std::string real = EncodeGamePacket({0, kPacketKindMessage, 7, RValue(2.0)});
  const std::string text = EncodeGamePacket({0, kPacketKindData, 1000000, RValue("abc")});
  // Each copy is spoiled in one field and stays well formed elsewhere, so a refusal can be put
  // down to that field. Byte 0 is the kind, byte 5 the value flag, and bytes 6 to 9 the count,
  // where 4 claims one letter more than "abc" has.
  std::string bad_kind = real, bad_flag = real, negative = text, long_count = text;
  bad_kind[0] = 2;
  bad_flag[5] = 2;
  std::memset(negative.data() + 6, 0xff, 4);
  long_count[6] = 4;
  // The encoder does not check the index, so it can build this packet; the highest one accepted is
  // 1000000, which the end of the test decodes.
  std::string out_of_range = EncodeGamePacket({0, kPacketKindData, 1000001, RValue(1.0)});
  // The last case spells its count as 01 7d 00 00, which is 0x7d01 or 32001, and really carries
  // that many letters, so only the limit can refuse it. Its lengths are given because the literals
  // contain zero bytes.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut in the id", real.substr(0, 3)},
      {"cut in the real", real.substr(0, 13)},
      {"a byte too many", real + "x"},
      {"no such kind", bad_kind},
      {"no such value flag", bad_flag},
      {"a negative count", negative},
      {"a count past the end", long_count},
      {"a data index past the table", out_of_range},
      {"a count over 32000", std::string("\x01\0\0\0\0\x01", 6) + std::string("\x01\x7d\0\0", 4) + std::string(32001, 'x')},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeGamePacket(AsBytes(c.bytes))) << c.what;
  const auto ok = DecodeGamePacket(AsBytes(text));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->kind, kPacketKindData);
  EXPECT_EQ(ok->id, 1000000);
  EXPECT_EQ(ok->value.Text(), "abc");
}

GameMessage From(int32_t player, int32_t id) { return {player, kPacketKindMessage, id, RValue(static_cast<double>(id))}; }

TEST(MessageQueue, TakesTheFirstMatchingMessageInArrivalOrder) {
  MessageQueue q;
  // Odd ids come from player 10 and even ones from 20, so the queue holds 1, 2, 3, 4 from 10, 20,
  // 10, 20.
  for (int i = 1; i <= 4; ++i) q.Append(From(i % 2 == 0 ? 20 : 10, i));
  GameMessage m;
  ASSERT_TRUE(q.Take(20, m));  // out of order: the first from 20
  EXPECT_EQ(m.id, 2);
  // Player 0 stands for any sender: 1, 3 and 4 are left. No message is from -1, so it matches
  // nothing.
  EXPECT_EQ(q.Count(0), 3u);
  EXPECT_EQ(q.Count(10), 2u);
  EXPECT_EQ(q.Count(-1), 0u);
  EXPECT_FALSE(q.Take(-1, m));
  ASSERT_TRUE(q.Take(0, m));
  EXPECT_EQ(m.id, 1);
  // Message 1 is already taken, so this removes 3 and leaves only 4, from player 20.
  q.Clear(10);
  EXPECT_EQ(q.Count(0), 1u);
  ASSERT_TRUE(q.Take(0, m));
  EXPECT_EQ(m.id, 4);
  EXPECT_FALSE(q.Take(0, m));
}

TEST(MessageQueue, DropsArrivalsWhileFullOfUntakenMessages) {
  MessageQueue q;
  for (int i = 0; i < 4000; ++i) ASSERT_TRUE(q.Append(From(1, i)));
  EXPECT_FALSE(q.Append(From(1, 4000)));
  GameMessage m;
  ASSERT_TRUE(q.Take(0, m));
  EXPECT_TRUE(q.Append(From(1, 4001)));  // the taken entry makes room
  EXPECT_FALSE(q.Append(From(1, 4002)));
  // The taken message counts neither in the size nor for any sender, and the refused 4000 and 4002
  // left nothing behind.
  EXPECT_EQ(q.size(), 4000u);
  EXPECT_EQ(q.Count(0), 4000u);
}

// A missing port means the default, while a colon must be followed by a whole number from 1 to
// 65535. In "h:1:2" the port text is "1:2", which is no number.
TEST(ConnectionAddress, SplitsAtTheFirstColon) {
  const struct {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
  } cases[] = {
      {"", true, "", kDefaultSessionPort},
      {"example.org", true, "example.org", kDefaultSessionPort},
      {"127.0.0.1:2300", true, "127.0.0.1", 2300},
      {":2300", true, "", 2300},
      {"h:0", false, "", 0},
      {"h:65536", false, "", 0},
      {"h:23x", false, "", 0},
      {"h:", false, "", 0},
      {"h:1:2", false, "", 0},
  };
  for (const auto& c : cases) {
    const auto a = ParseConnectionAddress(c.text);
    ASSERT_EQ(a.has_value(), c.ok) << c.text;
    // A refused address has no value to read; the host and port in its row are only fillers.
    if (!a) continue;
    EXPECT_EQ(a->host, c.host) << c.text;
    EXPECT_EQ(a->port, c.port) << c.text;
  }
}

TEST(OwnAddress, IsNotALoopbackAddressWhenTheComputerHasAnother) {
  const std::string own = OwnIPv4Address();
  const auto ip = ResolveIPv4(own);
  ASSERT_TRUE(ip) << own;
  // Every machine running this has at least loopback; the address is that
  // only when there is nothing else.
  if (IsLoopback(*ip)) GTEST_SKIP() << "no interface with another address";
  EXPECT_FALSE(own.starts_with("127."));
}

}  // namespace
}  // namespace ludora
