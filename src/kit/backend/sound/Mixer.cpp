// Voices mixed on the audio thread without a lock; the loudest heard, the rest kept in time.
#include "kit/backend/sound/Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kit::backend {

namespace {

// Gains are fixed point: a sample times its gain, shifted back, adds into the sum.
constexpr int kGainBits = 14;
constexpr std::int32_t kUnity = 1 << kGainBits;

std::int32_t fixedGain(double gain) {
  return std::int32_t(std::lround(std::isnan(gain) ? 0 : std::clamp(gain, 0.0, 1.0) * kUnity));
}

void add(std::int32_t* sum, const std::int16_t* from, std::size_t frames, std::int32_t left,
         std::int32_t right) {
  for (std::size_t i = 0; i < frames; ++i) {
    sum[2 * i] += (std::int32_t(from[2 * i]) * left) >> kGainBits;
    sum[2 * i + 1] += (std::int32_t(from[2 * i + 1]) * right) >> kGainBits;
  }
}

// Louder first; of two as loud, the newer.
std::uint64_t loudness(const Voice& voice) {
  return std::uint64_t(voice.leftGain.load(std::memory_order_relaxed)) +
         std::uint64_t(voice.rightGain.load(std::memory_order_relaxed));
}

}  // namespace

Mixer::Mixer() = default;

Mixer::~Mixer() {
  // The mixing is over, so every voice is the event thread's again: those a reader is still inside go
  // with the pool's readers, the rest now.
  const std::vector<Voice*> stillRead = pool_.close();
  while (owned_) {
    Voice* voice = owned_;
    owned_ = voice->ownedNext;
    if (std::find(stillRead.begin(), stillRead.end(), voice) == stillRead.end()) delete voice;
  }
}

Voice* Mixer::start(std::shared_ptr<const Pcm> pcm, std::uint64_t first, int loops, double volume, double pan,
                    std::uintptr_t tag) {
  auto* voice = new Voice(std::move(pcm), first, std::max(0, loops), nextOrder_++, tag);
  setGains(*voice, volume, pan);
  if (voice->streamed()) {
    voice->readerless = !pool_.start();
    // Its first frames are read from now on, so that it is heard from the first buffer mixed after its
    // turn, as a decoded one is. Never the last lanes: those are kept for the voices the mixing hears.
    if (!voice->readerless && pool_.freeLanes() > ReaderPool::kReaders) {
      voice->lane = pool_.take(*voice, 0);
      if (voice->lane) {
        voice->laneTurn = Lane::turnOf(voice->lane->word.load(std::memory_order_relaxed));
        voice->lastLane = voice->lane;
        voice->lastLaneTurn = voice->laneTurn;
        lanesGiven_ = true;
      }
    }
  }
  voice->ownedNext = owned_;
  if (owned_) owned_->ownedPrev = voice;
  owned_ = voice;
  voice->handOff = pendingFirst_;
  pendingFirst_ = voice;
  if (!pendingLast_) pendingLast_ = voice;
  return voice;
}

void Mixer::commit() {
  if (lanesGiven_) pool_.wake();
  lanesGiven_ = false;
  if (!pendingFirst_) return;
  starting_.push(pendingFirst_, pendingLast_);
  pendingFirst_ = pendingLast_ = nullptr;
}

void Mixer::setGains(Voice& voice, double volume, double pan) {
  // A pan toward one side lowers the other, as a balance control does; the centre keeps both at full.
  voice.leftGain.store(fixedGain(volume * std::min(1.0, 1.0 - pan)), std::memory_order_relaxed);
  voice.rightGain.store(fixedGain(volume * std::min(1.0, 1.0 + pan)), std::memory_order_relaxed);
}

void Mixer::collect(std::vector<std::uintptr_t>& ended) {
  std::vector<Voice*> endedVoices;
  for (Voice* voice = finished_.takeAll(); voice;) {
    Voice* next = voice->handOff;
    if (voice->ended && !voice->stopAsked.load(std::memory_order_acquire)) endedVoices.push_back(voice);
    lingering_.push_back(voice);
    voice = next;
  }
  // Ends of the same buffer go out in the order the playbacks started.
  std::sort(endedVoices.begin(), endedVoices.end(),
            [](const Voice* a, const Voice* b) { return a->order < b->order; });
  for (const Voice* voice : endedVoices) ended.push_back(voice->tag);
  std::erase_if(lingering_, [this](Voice* voice) {
    if (stillRead(*voice)) return false;
    destroy(voice);
    return true;
  });
}

bool Mixer::stillRead(const Voice& voice) const {
  return voice.lastLane && ReaderPool::holds(*voice.lastLane, voice.lastLaneTurn);
}

void Mixer::destroy(Voice* voice) {
  if (voice->ownedPrev)
    voice->ownedPrev->ownedNext = voice->ownedNext;
  else
    owned_ = voice->ownedNext;
  if (voice->ownedNext) voice->ownedNext->ownedPrev = voice->ownedPrev;
  delete voice;
}

// ---- the audio thread ----

void Mixer::mix(std::int16_t* out, std::size_t frames) {
  for (std::size_t done = 0; done < frames;) {
    const std::size_t chunk = std::min(kChunk, frames - done);
    mixChunk(out + done * Pcm::kChannels, chunk);
    done += chunk;
  }
}

void Mixer::intake() {
  Voice* voice = starting_.takeAll();
  if (!voice) return;
  while (voice) {
    Voice* next = voice->handOff;
    voice->handOff = nullptr;
    voice->joining = true;
    voice->next = playing_;
    playing_ = voice;
    voice = next;
  }
  // Held back together, with any batch still waiting for its streamed voices.
  joining_ = true;
}

void Mixer::chooseHeard() {
  // The loudest kMaxHeard, kept in a heap whose top is the quietest of them.
  std::array<Voice*, kMaxHeard> chosen;
  std::size_t count = 0;
  const auto quieter = [](const Voice* a, const Voice* b) {
    return a->loudness != b->loudness ? a->loudness > b->loudness : a->order > b->order;
  };
  for (Voice* voice = playing_; voice; voice = voice->next) {
    // A voice being stopped is retired at the next chunk; it is never chosen over one that plays on.
    if (voice->stopAsked.load(std::memory_order_relaxed)) continue;
    voice->loudness = loudness(*voice);
    if (count < kMaxHeard) {
      chosen[count++] = voice;
      std::push_heap(chosen.begin(), chosen.begin() + std::ptrdiff_t(count), quieter);
    } else if (quieter(voice, chosen[0])) {
      std::pop_heap(chosen.begin(), chosen.end(), quieter);
      chosen[kMaxHeard - 1] = voice;
      std::push_heap(chosen.begin(), chosen.end(), quieter);
    }
  }
  for (std::size_t i = 0; i < count; ++i) chosen[i]->chosen = true;
  // Out of the loudest: it goes on in silence, and lets its lane go to a voice that is heard. A voice
  // begun with a lane may never have been heard.
  for (Voice* voice = playing_; voice; voice = voice->next) {
    if (voice->chosen) continue;
    voice->heard = false;
    if (voice->lane) {
      ReaderPool::letGo(*voice->lane);
      voice->lane = nullptr;
    }
  }
  bool given = false;
  for (std::size_t i = 0; i < count; ++i) {
    Voice& voice = *chosen[i];
    voice.chosen = false;
    voice.heard = true;
    if (voice.streamed() && !voice.readerless && !voice.lane && voice.done < voice.total) {
      voice.lane = pool_.take(voice, voice.done);
      if (voice.lane) {
        voice.laneTurn = Lane::turnOf(voice.lane->word.load(std::memory_order_relaxed));
        voice.lastLane = voice.lane;
        voice.lastLaneTurn = voice.laneTurn;
        given = true;
      }
    }
  }
  if (given) pool_.wake();
}

void Mixer::retire(Voice* voice, Voice*& retiring) {
  if (voice->lane) {
    ReaderPool::letGo(*voice->lane);
    voice->lane = nullptr;
  }
  voice->heard = false;
  voice->handOff = retiring;
  retiring = voice;
}

bool Mixer::joinReady() const {
  for (const Voice* voice = playing_; voice; voice = voice->next) {
    if (!voice->joining || !voice->lane) continue;
    const Lane& lane = *voice->lane;
    // As much as a reader's first piece gives: it stops at the end of a pass.
    const std::uint64_t wanted = std::min<std::uint64_t>(
        {kJoinWaitFrames, voice->total - voice->done, voice->passFrames - voice->done % voice->passFrames});
    if (lane.ready() < wanted && !lane.over.load(std::memory_order_acquire)) return false;
  }
  return true;
}

void Mixer::mixChunk(std::int16_t* out, std::size_t frames) {
  intake();
  Voice* retiring = nullptr;
  for (Voice** link = &playing_; *link;) {
    Voice* voice = *link;
    if (voice->stopAsked.load(std::memory_order_acquire)) {
      *link = voice->next;
      retire(voice, retiring);
    } else {
      link = &voice->next;
    }
  }
  chooseHeard();
  if (joining_) {
    if (joinReady() || joinWaited_ >= kJoinWaitFrames) {
      for (Voice* voice = playing_; voice; voice = voice->next) voice->joining = false;
      joining_ = false;
      joinWaited_ = 0;
    } else {
      joinWaited_ += frames;
    }
  }

  std::fill(sum_.begin(), sum_.begin() + std::ptrdiff_t(frames * Pcm::kChannels), 0);
  bool wakeReaders = false;
  for (Voice** link = &playing_; *link;) {
    Voice* voice = *link;
    if (!voice->joining) mixVoice(*voice, frames, wakeReaders);
    if (voice->done >= voice->total) {
      voice->ended = true;
      *link = voice->next;
      retire(voice, retiring);
    } else {
      link = &voice->next;
    }
  }
  if (retiring) {
    Voice* last = retiring;
    while (last->handOff) last = last->handOff;
    finished_.push(retiring, last);
  }
  for (std::size_t i = 0; i < frames * Pcm::kChannels; ++i)
    out[i] = std::int16_t(std::clamp<std::int32_t>(sum_[i], std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
  if (wakeReaders) pool_.wake();
}

void Mixer::mixVoice(Voice& voice, std::size_t frames, bool& wakeReaders) {
  const std::int32_t left = voice.leftGain.load(std::memory_order_relaxed);
  const std::int32_t right = voice.rightGain.load(std::memory_order_relaxed);
  std::size_t out = 0;
  while (out < frames && voice.done < voice.total) {
    const std::size_t want = std::size_t(std::min<std::uint64_t>(frames - out, voice.total - voice.done));
    // Not among the loudest, or streamed with nothing to read it: silence, in time.
    if (!voice.heard || voice.readerless) {
      voice.done += want;
      out += want;
      continue;
    }
    // Heard, but every lane is taken for a moment: late, not cut.
    if (voice.streamed() && !voice.lane) break;
    std::int32_t* into = sum_.data() + out * Pcm::kChannels;
    if (!voice.streamed()) {
      const std::uint64_t inPass = voice.done % voice.passFrames;
      const std::size_t run = std::size_t(std::min<std::uint64_t>(want, voice.passFrames - inPass));
      add(into, voice.pcm->samples.data() + (voice.first + inPass) * Pcm::kChannels, run, left, right);
      voice.done += run;
      out += run;
      continue;
    }
    Lane& lane = *voice.lane;
    const std::uint64_t taken = lane.taken.load(std::memory_order_relaxed);
    const std::size_t ready = lane.ready();
    const std::size_t run =
        std::min({want, ready, std::size_t(Lane::kRingFrames - taken % Lane::kRingFrames)});
    if (run == 0) {
      // Nothing read ahead: a slow file is a gap, and the voice is late, not cut. One whose reading is
      // over (its file broke) is silence to the end, once what it gave before (all of it written before
      // the reading was found over) is mixed.
      if (!lane.over.load(std::memory_order_acquire)) break;
      if (lane.ready() > 0) continue;
      voice.done += want;
      out += want;
      continue;
    }
    add(into, lane.at(taken), run, left, right);
    // Only once they are mixed may the reader write over them. The room is measured again after the
    // take, against what the readers have written by then: a reader that stopped for want of room saw
    // either this take or the ring it leaves, and never sleeps through the mark crossed here.
    lane.taken.store(taken + run, std::memory_order_seq_cst);
    const std::uint64_t roomBefore =
        Lane::kRingFrames - (lane.written.load(std::memory_order_seq_cst) - taken);
    if (roomBefore < ReaderPool::kRefill && roomBefore + run >= ReaderPool::kRefill) wakeReaders = true;
    voice.done += run;
    out += run;
  }
  voice.mixed.store(voice.done, std::memory_order_release);
}

void Mixer::waitForReadAhead(std::size_t frames) {
  intake();
  chooseHeard();
  for (;;) {
    const std::uint32_t seen = pool_.filled().count();
    bool ready = true;
    for (const Voice* voice = playing_; voice && ready; voice = voice->next) {
      if (!voice->lane || voice->lane->over.load(std::memory_order_acquire)) continue;
      ready = voice->lane->ready() >= std::min<std::uint64_t>(frames, voice->total - voice->done);
    }
    if (ready) return;
    pool_.filled().wait(seen);
  }
}

}  // namespace kit::backend
