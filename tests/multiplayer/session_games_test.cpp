// Copies of small games playing together over 127.0.0.1, each writing what
// it saw to its trace.
#include <gtest/gtest.h>

#include "multiplayer/played_session.h"

namespace ludora::test {
namespace {

void ExpectTraces(const SessionGames& games, const std::vector<PlayedCopy>& played) {
  for (const PlayedCopy& copy : played) {
    EXPECT_EQ(copy.exit_code, 0) << copy.role << ": " << copy.errors;
    EXPECT_EQ(copy.trace, games.Expected(copy.role)) << copy.role;
  }
}

// Finding the session on a named host, joining (and the refusals), player
// lists on both sides, shared data both ways, messages to one player and to
// all, by id and by name, guaranteed or not, the queue's filters, a text
// longer than a packet holds, and the host leaving a session without host
// migration.
TEST(SessionGames, TwoPlayersShareDataAndMessages) {
  SessionGames games("mplay_pair");
  ExpectTraces(games, games.Play({"host", "join"}));
}

// Three players, the third finding the session on the local network (the
// discovery broadcast pointed at 127.0.0.1): when the host leaves a session
// with host migration, the other two go on together under a new host, and a
// fourth finds the session where the old host ran it and joins the new one.
TEST(SessionGames, TheOthersGoOnWhenTheHostOfAMigratingSessionLeaves) {
  SessionGames games("mplay_trio");
  ExpectTraces(games, games.Play({"a", "b", "c", "d"}));
}

}  // namespace
}  // namespace ludora::test
