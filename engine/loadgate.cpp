#include "engine/loadgate.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

struct TLoadGate::State
{
    mutable std::mutex Mutex;
    std::condition_variable Moved;
    qint64 Limit = -1; // negative: none
    // Loads waiting at the limit, counted anew at every move of it: a load still waking from the
    // old limit is no load held at the new one.
    int Waiting = 0;
    unsigned Moves = 0;
};

namespace {

std::mutex installedMutex;
std::shared_ptr<TLoadGate::State> installed; // under installedMutex

// Reads the file up to the gate's limit, waiting there until the limit moves on or the load is
// cancelled. Sequential: the readers only read it from the start to the end.
class TGatedDevice : public QIODevice
{
public:
    TGatedDevice(QIODevice &file, std::shared_ptr<TLoadGate::State> gate, std::shared_ptr<std::atomic<bool>> keepLoading)
        : file_(file), gate_(std::move(gate)), keepLoading_(std::move(keepLoading))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        {
            std::unique_lock lock(gate_->Mutex);
            std::optional<unsigned> countedAt; // the limit's move this load is counted as waiting at
            // A cancel comes through the shared flag alone, which nobody signals: it is looked at
            // again now and then.
            while (gate_->Limit >= 0 && read_ >= gate_->Limit && keepLoading_->load(std::memory_order_acquire)) {
                if (countedAt != gate_->Moves) {
                    ++gate_->Waiting;
                    countedAt = gate_->Moves;
                }
                gate_->Moved.wait_for(lock, std::chrono::milliseconds(20));
            }
            if (countedAt == gate_->Moves)
                --gate_->Waiting;
            if (gate_->Limit >= 0 && read_ < gate_->Limit)
                maxSize = std::min(maxSize, gate_->Limit - read_);
        }
        const qint64 got = file_.read(data, maxSize);
        if (got < 0)
            setErrorString(file_.errorString());
        else
            read_ += got;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &file_;
    const std::shared_ptr<TLoadGate::State> gate_;
    const std::shared_ptr<std::atomic<bool>> keepLoading_;
    qint64 read_ = 0;
};

} // namespace

TLoadGate::TLoadGate() : state_(std::make_shared<State>())
{
    const std::lock_guard lock(installedMutex);
    installed = state_;
}

TLoadGate::~TLoadGate()
{
    {
        const std::lock_guard lock(installedMutex);
        if (installed == state_)
            installed.reset();
    }
    Release(); // loads still reading through the gate go on to their end
}

void TLoadGate::HoldAt(qint64 bytes)
{
    {
        const std::lock_guard lock(state_->Mutex);
        state_->Limit = bytes < 0 ? -1 : bytes;
        // Held() speaks of the new limit: loads waiting still count again once they wait there.
        state_->Waiting = 0;
        ++state_->Moves;
    }
    state_->Moved.notify_all();
}

bool TLoadGate::Held() const
{
    const std::lock_guard lock(state_->Mutex);
    return state_->Waiting > 0;
}

std::unique_ptr<QIODevice> TLoadGate::Through(QIODevice &file, std::shared_ptr<std::atomic<bool>> keepLoading)
{
    std::shared_ptr<State> gate;
    {
        const std::lock_guard lock(installedMutex);
        gate = installed;
    }
    if (!gate)
        return nullptr;
    return std::make_unique<TGatedDevice>(file, std::move(gate), std::move(keepLoading));
}
