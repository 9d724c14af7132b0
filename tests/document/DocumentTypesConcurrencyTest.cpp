// Workspaces built on several threads at once register the types once.
#include "document/DocumentTypes.h"

#include <QMetaType>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Orvik::Document;

// Six threads each call RegisterDocumentTypes, then look DocumentData up by name. Each writes only
// its own slot of a vector sized beforehand, so no lock is needed, and the ids are compared after
// the joins.
TEST(DocumentTypesConcurrency, RegistrationRunsOnceAcrossThreads)
{
    std::vector<std::thread> threads;
    std::vector<int> ids(6, 0);
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&ids, i] {
            RegisterDocumentTypes();
            ids[std::size_t(i)] = QMetaType::type("Orvik::Document::DocumentData");
        });
    for (auto& t : threads)
        t.join();
    for (int id : ids) {
        EXPECT_NE(id, 0);
        EXPECT_EQ(id, ids.front());
    }
}
