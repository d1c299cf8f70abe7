-- The address book: a database file of its own, shipped as kvab.dbf. Text columns compare
-- without regard to case, as the engine compares text.

PRAGMA journal_mode = DELETE;

CREATE TABLE "Address Book" (
    id INTEGER PRIMARY KEY,
    last TEXT COLLATE NOCASE,
    first TEXT COLLATE NOCASE,
    address TEXT COLLATE NOCASE,
    phone TEXT COLLATE NOCASE,
    ext TEXT COLLATE NOCASE,
    email TEXT COLLATE NOCASE,
    www TEXT COLLATE NOCASE,
    note TEXT COLLATE NOCASE
) STRICT;

-- The name list can only be filled from a table with a first row, so the book keeps a row
-- with id 0 that is never listed, and that no delete takes away.
INSERT INTO "Address Book" VALUES (0, '', '', '', '', '', '', '', '');
CREATE TRIGGER "Address Book keeps row 0" BEFORE DELETE ON "Address Book"
WHEN OLD.id = 0
BEGIN
    SELECT RAISE(IGNORE);
END;

CREATE TABLE MSysKVQueries (
    Name TEXT PRIMARY KEY COLLATE NOCASE,
    SQL TEXT NOT NULL
) STRICT;
