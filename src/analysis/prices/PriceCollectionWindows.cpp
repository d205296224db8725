/*
 * Holds the window catalog and the current price collection as single static objects shared by
 * their callers.
 */
#include "analysis/prices/PriceCollectionWindows.h"

namespace analysis::prices {

WindowSeam& windowSeam()
{
    static WindowSeam seam;
    return seam;
}

bool windowThere(const QString& name)
{
    // Calling an empty std::function throws, so an unset catalog answers false here.
    return windowSeam().has && windowSeam().has(name);
}

CollectionSession& collectionSession()
{
    static CollectionSession session;
    return session;
}

void endCollectionSession()
{
    collectionSession() = CollectionSession();
}

}  // namespace analysis::prices
