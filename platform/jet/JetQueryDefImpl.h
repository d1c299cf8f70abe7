#pragma once
// The inside of a QueryDef: a stored query of one database with the values of its
// parameters.
#include "platform/jet/JetConnection.h"
#include "platform/jet/JetDatabase.h"

#include <memory>
#include <vector>

namespace jet {

struct QueryDef::Impl {
    std::shared_ptr<detail::Connection> conn;
    QString name;
    QString sql;
    std::shared_ptr<detail::Prepared> prepared;
    std::vector<Value> values; // one per parameter; Null until set
    long recordsAffected = 0;
    bool closed = false;

    void check() const;
};

} // namespace jet
