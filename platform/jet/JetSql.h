#pragma once
// The engine's own view of one statement of its dialect: the SQLite text it becomes, the
// parameters it takes, what kind of statement it is and, for a plain one-table SELECT, the
// table whose rows it shows (so a dynaset can keep their row ids).
#include "platform/runtime/Wildcards.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace jet::sql {

// Declared types of a PARAMETERS clause, as far as binding needs them.
enum class ParamType { Value, Text, Integer, Real, Bit, DateTime };

struct Parameter {
    QString name;
    ParamType type = ParamType::Value;
};

enum class StatementKind { Select, Action, Definition };

struct Translation {
    QString sql;                 // SQLite's text; parameter k is written ?k (1-based)
    QList<Parameter> parameters; // the declared ones first, then the extra names
    StatementKind kind = StatementKind::Select;
    // A SELECT over one table without grouping, DISTINCT, joins or unions: that table, and
    // the place in sql right after the SELECT keyword where a row id column can be put.
    QString baseTable;
    qsizetype selectListAt = -1;
};

// Raises JetError 3075 (malformed text), 3129 (not a statement of the dialect) or 3142
// (text after the closing semicolon).
Translation translate(const QString& jetSql, const QStringList& extraParameters = {});

// The wildcards of the engine's LIKE: * ? # and sets, without regard to case.
inline constexpr vb::WildcardRules likeRules{
    .ignoreCase = true, .anyOne = true, .digitsAndSets = true};

} // namespace jet::sql
