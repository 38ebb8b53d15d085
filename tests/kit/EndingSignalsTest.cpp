// What TERM, INT, QUIT and HUP do to the SDL program at each stage: its start, the frame loop's deferral
// and its end, each run in a process of its own.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "kit/backend/sdl/EndingSignals.hpp"

namespace {

using kit::backend::deferredSignal;
using kit::backend::deferSignals;
using kit::backend::endOnSignals;

void ignore(int signal) { std::signal(signal, SIG_IGN); }

// A frame that runs long leaves a signal deferred; the next one must not wait for that frame.
TEST(EndingSignals, ASecondSignalWhileTheFirstIsDeferredEndsTheProgramAtOnce) {
  struct Case {
    int first, second;
  };
  for (const Case c :
       {Case{SIGTERM, SIGTERM}, Case{SIGTERM, SIGINT}, Case{SIGINT, SIGTERM}, Case{SIGINT, SIGINT}}) {
    SCOPED_TRACE(testing::Message() << "signal " << c.first << " then " << c.second);
    EXPECT_EXIT(
        {
          deferSignals();
          std::raise(c.first);
          if (deferredSignal() != c.first) std::_Exit(2);
          std::raise(c.second);
          std::_Exit(3);
        },
        testing::KilledBySignal(c.second), "");
  }
}

// A signal lands between any two steps of the program, between a call that failed and the read of its
// errno among them, so the deferring handler leaves errno as it found it.
TEST(EndingSignals, TheDeferringHandlerLeavesErrnoAsItFoundIt) {
  for (const int signal : kit::backend::kEndingSignals) {
    SCOPED_TRACE(testing::Message() << "signal " << signal);
    EXPECT_EXIT(
        {
          deferSignals();
          errno = ENOTRECOVERABLE;
          std::raise(signal);
          const int after = errno;
          if (deferredSignal() != signal) std::_Exit(2);
          std::_Exit(after == ENOTRECOVERABLE ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
  }
}

// A script's `korvel &` ignores INT, nohup HUP: the launcher's choice stands at every stage, while TERM,
// ignored or not, is taken and ends the program.
TEST(EndingSignals, WhatTheLauncherIgnoredStaysIgnoredButTerm) {
  EXPECT_EXIT(
      {
        for (const int signal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) ignore(signal);
        endOnSignals();
        for (const int signal : {SIGINT, SIGQUIT, SIGHUP}) std::raise(signal);
        deferSignals();
        for (const int signal : {SIGINT, SIGQUIT, SIGHUP}) std::raise(signal);
        if (deferredSignal() != 0) std::_Exit(2);
        std::raise(SIGTERM);
        if (deferredSignal() != SIGTERM) std::_Exit(3);
        endOnSignals();
        std::_Exit(4);
      },
      testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
