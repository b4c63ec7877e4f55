// What a flood of messages may hold in memory: the messages waiting between
// steps stay within their bounds, and the queue within its 4,000.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "multiplayer/enet_library.h"
#include "multiplayer/multiplayer_state.h"
#include "multiplayer/played_session.h"

namespace ludora {
namespace {

TEST(MultiplayerBounds, AFloodWaitsWithinItsBoundsAndTheQueueKeepsItsLimit) {
  const EnetLibrary* enet = Enet();
  ASSERT_NE(enet, nullptr);
  MultiplayerState state;
  SessionSettings settings;
  settings.bind = {htonl(INADDR_LOOPBACK), test::FreeLoopbackPort()};
  state.session = NetSession::Create(*enet, settings);
  ASSERT_NE(state.session, nullptr);
  const uint32_t self = state.session->own().id;
  // Messages to the own player arrive at once, like a flood from a peer.
  const GameMessage text{0, kPacketKindMessage, 1, RValue(std::string(kMaxPacketString, 't'))};
  for (int i = 0; i < 600; ++i) {
    ASSERT_TRUE(SendMessage(state, self, text, true));
    ASSERT_LE(state.pending_bytes, kMaxPendingBytes);
  }
  for (int i = 0; i < 5000; ++i) {
    ASSERT_TRUE(SendMessage(state, self, {0, kPacketKindMessage, 2, RValue(1.0)}, false));
    ASSERT_LE(state.pending.size(), kMaxPendingMessages);
  }
  ReceivePending(state);
  EXPECT_TRUE(state.pending.empty());
  EXPECT_EQ(state.pending_bytes, 0u);
  EXPECT_EQ(state.queue.Count(0), kMessageQueueCapacity);
  EXPECT_EQ(state.queue.Count(self), kMessageQueueCapacity);
  GameMessage first;
  ASSERT_TRUE(state.queue.Take(0, first));  // the oldest were kept, the latest dropped
  EXPECT_EQ(first.id, 1);
}

}  // namespace
}  // namespace ludora
