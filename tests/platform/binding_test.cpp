#include "platform/system/Bound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace platform {
namespace {

struct Service {
    int value = 0;
};
struct Other {};

TEST(Binding, NestedBindingsPutBackWhatWasBoundBefore) {
    Service outer{1};
    Service inner{2};
    ASSERT_EQ(Bound<Service>(), nullptr);
    {
        const Binding<Service> a(&outer);
        EXPECT_EQ(Bound<Service>(), &outer);
        {
            const Binding<Service> b(&inner);
            EXPECT_EQ(Bound<Service>(), &inner);
            EXPECT_EQ(b.previous(), &outer);
            {
                // A test that must see none bound binds none.
                const Binding<Service> none(nullptr);
                EXPECT_EQ(Bound<Service>(), nullptr);
            }
            EXPECT_EQ(Bound<Service>(), &inner);
        }
        EXPECT_EQ(Bound<Service>(), &outer);
        EXPECT_EQ(Bound<Other>(), nullptr) << "each type has a place of its own";
    }
    EXPECT_EQ(Bound<Service>(), nullptr);
}

TEST(Binding, WhatIsExchangedUnderABindingGoesWithIt) {
    // The board switch's store: a binding holds the place, the switch puts another store in.
    Service first{1};
    Service second{2};
    {
        const Binding<Service> held(&first);
        EXPECT_EQ(Binding<Service>::Exchange(&second), &first);
        EXPECT_EQ(Bound<Service>(), &second);
    }
    EXPECT_EQ(Bound<Service>(), nullptr) << "no pointer to the switched-in service is left";
}

TEST(Binding, AWorkerSeesTheServiceAsItWasWhenBound) {
    // Written before the binding, read by a worker after it sees the binding (run under TSan
    // in the sanitiser tree).
    Service service;
    std::atomic<bool> started{false};
    int seen = 0;
    std::thread worker([&] {
        started.store(true);
        Service* bound = nullptr;
        while (!(bound = Bound<Service>()))
            std::this_thread::yield();
        seen = bound->value;
    });
    while (!started.load())
        std::this_thread::yield();
    service.value = 42;
    const Binding<Service> binding(&service);
    worker.join();
    EXPECT_EQ(seen, 42);
}

}  // namespace
}  // namespace platform
