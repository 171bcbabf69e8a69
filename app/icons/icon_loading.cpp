#include "app/icons/icon_loading.h"

#include <chrono>
#include <random>
#include <utility>

#include "app/icons/icon_job.h"
#include "ui/framework/com_apartment.h"

namespace {

// Icon workers need little stack.
constexpr SIZE_T kIconWorkerStack = 256 * 1024;
// How long a worker without work waits for more before it ends: a search's
// rows come in one by one while the list fills.
constexpr std::chrono::milliseconds kWorkerIdleLimit{500};
// How long the loader going waits for its workers: their downloads are
// stopped, so they end at once unless the host stalls a decode.
constexpr std::chrono::milliseconds kWorkerEndLimit{5000};

// What a worker shares with the loader, owned by the worker too.
struct IconWorkerShares {
  std::shared_ptr<IconWorkQueue> queue;
  std::shared_ptr<IconMailbox> mailbox;
};

DWORD WINAPI RunIconWorker(void* argument) {
  const std::unique_ptr<IconWorkerShares> shares(static_cast<IconWorkerShares*>(argument));
  const ComApartment com;
  while (std::optional<IconWork> work = shares->queue->Next(kWorkerIdleLimit)) {
    DecodedPicture picture = FetchArtwork(work->address, work->limits, work->stop->get());
    // A search that is over gets nothing more.
    if (!shares->queue->IsCurrent(work->generation)) continue;
    auto arrival = std::make_unique<IconArrival>();
    arrival->generation = work->generation;
    arrival->row = work->row;
    arrival->picture = std::move(picture);
    shares->mailbox->Put(std::move(arrival));
    // A window that is gone takes no message: the arrival is freed here.
    if (!PostMessageW(work->target, kMsgIconArrived, work->generation, work->row)) {
      shares->mailbox->Take(work->generation, work->row);
    }
  }
  return 0;
}

// True when `stop` was signalled within `pause` (a plain pause without one).
bool StoppedDuring(HANDLE stop, DWORD pause) {
  if (!stop) {
    Sleep(pause);
    return false;
  }
  return WaitForSingleObject(stop, pause) == WAIT_OBJECT_0;
}

}  // namespace

DecodedPicture FetchArtwork(std::string_view address, const HttpGetLimits& limits, HANDLE stop) {
  std::minstd_rand random(static_cast<std::uint_fast32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ GetCurrentThreadId()));
  std::uniform_int_distribution<DWORD> pause(1, 1000);
  Bytes body = HttpGet(address, limits, stop);
  // Several workers retry at once; the random pauses spread their requests.
  for (int retry = 0; retry < kArtworkRetries && body.size() < kMinimumArtworkBytes; ++retry) {
    if (StoppedDuring(stop, pause(random))) return {};
    body = HttpGet(address, limits, stop);
  }
  if (stop && WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) return {};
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
    : mailbox_(std::make_shared<IconMailbox>()),
      queue_(std::make_shared<IconWorkQueue>(kIconWorkers)) {
  limits_.maxBytes = kMaximumArtworkBytes;
}

IconLoader::~IconLoader() {
  queue_->Close();
  // A worker that outlasts the wait still owns all it uses.
  queue_->WaitForWorkers(kWorkerEndLimit);
}

void IconLoader::ResetIconJobs(std::int32_t count) {
  ++generation_;
  queue_->BeginGeneration(generation_);
  currentArrivals_ = 0;
  currentPictures_ = 0;
  // What the last search's workers left and the window has not yet taken.
  staleArrivals_ += mailbox_->DropAllBut(generation_);
  jobs_.assign(static_cast<std::size_t>(count > 0 ? count : 0), Text());
}

void IconLoader::StartIconJob(std::int32_t row, std::string_view artworkAddress) {
  if (row < 1 || static_cast<std::size_t>(row) > jobs_.size()) return;
  Text& entry = jobs_[static_cast<std::size_t>(row) - 1];
  entry = IconJobText(row, artworkAddress);
  const std::optional<IconJob> parsed = ParseIconJob(entry);
  if (!parsed) return;

  IconWork work;
  work.target = target_;
  work.generation = generation_;
  work.row = parsed->row;
  work.address = SizedArtworkAddress(parsed->artworkAddress);
  work.limits = limits_;
  if (!queue_->Push(std::move(work))) return;
  auto* shares = new IconWorkerShares{queue_, mailbox_};
  HANDLE thread = CreateThread(nullptr, kIconWorkerStack, RunIconWorker, shares,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) {
    delete shares;
    // The row stays queued for the next worker.
    queue_->WorkerNotStarted();
    return;
  }
  // Never joined: the queue counts the worker until it ends.
  CloseHandle(thread);
}

std::unique_ptr<IconArrival> IconLoader::Receive(WPARAM generation, LPARAM row) {
  if (static_cast<std::uint64_t>(generation) > UINT32_MAX || row < 1 || row > INT32_MAX) {
    return nullptr;
  }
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
