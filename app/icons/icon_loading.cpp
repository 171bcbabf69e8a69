#include "app/icons/icon_loading.h"

#include <objbase.h>

#include <chrono>
#include <random>
#include <utility>

#include "app/icons/icon_job.h"

namespace {

// Icon threads need little stack; two hundred of them at the default
// reservation would take a tenth of a 32-bit address space.
constexpr SIZE_T kIconThreadStack = 256 * 1024;

// Everything one icon thread uses, owned by that thread.
struct IconThreadJob {
  HWND target;
  std::uint32_t generation;
  std::int32_t row;
  Text address;
  HttpGetLimits limits;
  std::shared_ptr<IconMailbox> mailbox;
  std::shared_ptr<std::atomic<int>> running;
};

// COM for the calling thread, as long as the object lives.
class ComScope {
 public:
  ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

DWORD WINAPI LoadRowIcon(void* argument) {
  const std::unique_ptr<IconThreadJob> job(static_cast<IconThreadJob*>(argument));
  {
    const ComScope com;
    auto arrival = std::make_unique<IconArrival>();
    arrival->generation = job->generation;
    arrival->row = job->row;
    arrival->picture = FetchArtwork(job->address, job->limits);
    job->mailbox->Put(std::move(arrival));
    // A window that is gone takes no message: the arrival is freed here.
    if (!PostMessageW(job->target, kMsgIconArrived, job->generation, job->row)) {
      job->mailbox->Take(job->generation, job->row);
    }
  }
  --*job->running;
  return 0;
}

}  // namespace

DecodedPicture FetchArtwork(std::string_view address, const HttpGetLimits& limits) {
  std::minstd_rand random(static_cast<std::uint_fast32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ GetCurrentThreadId()));
  std::uniform_int_distribution<DWORD> pause(1, 1000);
  Bytes body = HttpGet(address, limits);
  // Many threads retry at once; the random pauses spread their requests.
  for (int retry = 0; retry < kArtworkRetries && body.size() < kMinimumArtworkBytes; ++retry) {
    Sleep(pause(random));
    body = HttpGet(address, limits);
  }
  return DecodePicture(body, kMostArtworkSide);
}

void IconMailbox::Put(std::unique_ptr<IconArrival> arrival) {
  const std::lock_guard<std::mutex> hold(lock_);
  arrivals_.push_back(std::move(arrival));
}

std::unique_ptr<IconArrival> IconMailbox::Take(std::uint32_t generation, std::int32_t row) {
  const std::lock_guard<std::mutex> hold(lock_);
  for (auto it = arrivals_.begin(); it != arrivals_.end(); ++it) {
    if ((*it)->generation == generation && (*it)->row == row) {
      std::unique_ptr<IconArrival> taken = std::move(*it);
      arrivals_.erase(it);
      return taken;
    }
  }
  return nullptr;
}

int IconMailbox::DropAllBut(std::uint32_t generation) {
  std::vector<std::unique_ptr<IconArrival>> dropped;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    for (auto it = arrivals_.begin(); it != arrivals_.end();) {
      if ((*it)->generation != generation) {
        dropped.push_back(std::move(*it));
        it = arrivals_.erase(it);
      } else {
        ++it;
      }
    }
  }
  return static_cast<int>(dropped.size());
}

IconLoader::IconLoader()
    : mailbox_(std::make_shared<IconMailbox>()), running_(std::make_shared<std::atomic<int>>(0)) {
  limits_.maxBytes = kMaximumArtworkBytes;
}

void IconLoader::ResetIconJobs(std::int32_t count) {
  ++generation_;
  currentArrivals_ = 0;
  currentPictures_ = 0;
  // What the last search's threads left and the window has not yet taken.
  staleArrivals_ += mailbox_->DropAllBut(generation_);
  jobs_.assign(static_cast<std::size_t>(count > 0 ? count : 0), Text());
}

void IconLoader::StartIconJob(std::int32_t row, std::string_view artworkAddress) {
  if (row < 1 || static_cast<std::size_t>(row) > jobs_.size()) return;
  Text& entry = jobs_[static_cast<std::size_t>(row) - 1];
  entry = IconJobText(row, artworkAddress);
  const std::optional<IconJob> parsed = ParseIconJob(entry);
  if (!parsed) return;

  auto job = std::make_unique<IconThreadJob>(
      IconThreadJob{target_, generation_, parsed->row, SizedArtworkAddress(parsed->artworkAddress),
                    limits_, mailbox_, running_});
  ++*running_;
  HANDLE thread = CreateThread(nullptr, kIconThreadStack, LoadRowIcon, job.get(),
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) {
    --*running_;
    return;
  }
  job.release();
  // Never waited for: the thread ends on its own.
  CloseHandle(thread);
}

std::unique_ptr<IconArrival> IconLoader::Receive(WPARAM generation, LPARAM row) {
  if (generation > UINT32_MAX || row < 1 || row > INT32_MAX) return nullptr;
  std::unique_ptr<IconArrival> taken =
      mailbox_->Take(static_cast<std::uint32_t>(generation), static_cast<std::int32_t>(row));
  if (!taken) return nullptr;
  if (taken->generation != generation_) {
    ++staleArrivals_;
    return nullptr;
  }
  ++currentArrivals_;
  if (taken->picture.Empty()) return nullptr;
  ++currentPictures_;
  return taken;
}
