-- The organizer's data file: its six tables and the stored queries that the windows open
-- by name. Built into the template qdb.dbf; a new data file is a copy of it.
--
-- Text columns compare without regard to case (COLLATE NOCASE), as the engine compares
-- text. The tables are STRICT: a value that cannot be of its column's kind ("abc" for a
-- whole number) is refused with an engine error instead of being kept as it came.
-- Yes/no columns hold -1 or 0 whatever is written: the triggers beside each such column
-- turn every other number into -1 and Null into 0, so readers can rely on -1 for True.

PRAGMA journal_mode = DELETE;

-- The courses of the current session. Two courses never share a catalog number.
CREATE TABLE "COURSE - General" (
    Internal INTEGER,
    Code TEXT COLLATE NOCASE,
    Credits INTEGER,
    Description TEXT COLLATE NOCASE,
    Instructor INTEGER,
    Reserved6 TEXT COLLATE NOCASE,
    Requirement INTEGER,
    Reserved8 TEXT COLLATE NOCASE
) STRICT;
CREATE UNIQUE INDEX "COURSE - General Internal" ON "COURSE - General" (Internal);

-- The weekly meeting times of the current courses, one row per course.
CREATE TABLE "COURSE - Availability" (
    Internal INTEGER,
    MONFrom TEXT COLLATE NOCASE,
    MONTo TEXT COLLATE NOCASE,
    MONBuilding TEXT COLLATE NOCASE,
    MONKind TEXT COLLATE NOCASE,
    TUEFrom TEXT COLLATE NOCASE,
    TUETo TEXT COLLATE NOCASE,
    TUEBuilding TEXT COLLATE NOCASE,
    TUEKind TEXT COLLATE NOCASE,
    WEDFrom TEXT COLLATE NOCASE,
    WEDTo TEXT COLLATE NOCASE,
    WEDBuilding TEXT COLLATE NOCASE,
    WEDKind TEXT COLLATE NOCASE,
    THUFrom TEXT COLLATE NOCASE,
    THUTo TEXT COLLATE NOCASE,
    THUBuilding TEXT COLLATE NOCASE,
    THUKind TEXT COLLATE NOCASE,
    FRIFrom TEXT COLLATE NOCASE,
    FRITo TEXT COLLATE NOCASE,
    FRIBuilding TEXT COLLATE NOCASE,
    FRIKind TEXT COLLATE NOCASE,
    SATFrom TEXT COLLATE NOCASE,
    SATTo TEXT COLLATE NOCASE,
    SATBuilding TEXT COLLATE NOCASE,
    SATKind TEXT COLLATE NOCASE
) STRICT;
CREATE UNIQUE INDEX "COURSE - Availability Internal" ON "COURSE - Availability" (Internal);

-- The education file. A row inserted without an ID is numbered by the table.
CREATE TABLE "COURSE - Finished" (
    ID INTEGER PRIMARY KEY,
    Code TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Instructor TEXT COLLATE NOCASE,
    Grade INTEGER,
    Credits INTEGER,
    Requirement INTEGER,
    Completed TEXT COLLATE NOCASE,
    Transfer INTEGER DEFAULT 0,
    "From" TEXT COLLATE NOCASE
) STRICT;
CREATE TRIGGER "COURSE - Finished Transfer on insert" AFTER INSERT ON "COURSE - Finished"
WHEN NEW.Transfer IS NULL OR NEW.Transfer NOT IN (0, -1)
BEGIN
    UPDATE "COURSE - Finished" SET Transfer = CASE WHEN NEW.Transfer IS NULL OR NEW.Transfer = 0
        THEN 0 ELSE -1 END WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "COURSE - Finished Transfer on update" AFTER UPDATE OF Transfer ON "COURSE - Finished"
WHEN NEW.Transfer IS NULL OR NEW.Transfer NOT IN (0, -1)
BEGIN
    UPDATE "COURSE - Finished" SET Transfer = CASE WHEN NEW.Transfer IS NULL OR NEW.Transfer = 0
        THEN 0 ELSE -1 END WHERE rowid = NEW.rowid;
END;

-- Financial aid received.
CREATE TABLE "FINANCIAL AID" (
    ID INTEGER,
    Institution TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    Phone TEXT COLLATE NOCASE,
    Ext TEXT COLLATE NOCASE,
    Contact TEXT COLLATE NOCASE,
    Kind TEXT COLLATE NOCASE,
    Applied TEXT COLLATE NOCASE,
    Received INTEGER
) STRICT;
-- Two items never share an ID, so a lost count of the last ID cannot give one to two items.
CREATE UNIQUE INDEX "FINANCIAL AID ID" ON "FINANCIAL AID" (ID);

-- Instructors with their office hours.
CREATE TABLE "INSTRUCTOR" (
    ID INTEGER,
    Title TEXT COLLATE NOCASE,
    Last TEXT COLLATE NOCASE,
    First TEXT COLLATE NOCASE,
    Dept TEXT COLLATE NOCASE,
    Building TEXT COLLATE NOCASE,
    Room TEXT COLLATE NOCASE,
    Phone TEXT COLLATE NOCASE,
    Ext TEXT COLLATE NOCASE,
    Comments TEXT COLLATE NOCASE,
    MONFrom TEXT COLLATE NOCASE,
    MONTo TEXT COLLATE NOCASE,
    TUEFrom TEXT COLLATE NOCASE,
    TUETo TEXT COLLATE NOCASE,
    WEDFrom TEXT COLLATE NOCASE,
    WEDTo TEXT COLLATE NOCASE,
    THUFrom TEXT COLLATE NOCASE,
    THUTo TEXT COLLATE NOCASE,
    FRIFrom TEXT COLLATE NOCASE,
    FRITo TEXT COLLATE NOCASE,
    SATFrom TEXT COLLATE NOCASE,
    SATTo TEXT COLLATE NOCASE
) STRICT;

-- A course without an instructor refers to ID -1; this row gives it the name that the
-- course lists show for it ("Assigned, None") and that the education file keeps.
INSERT INTO "INSTRUCTOR" VALUES (-1, '', 'Assigned', ' None', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '');

-- Projects and exams of the current session (read and written by column name).
CREATE TABLE "PROJECT" (
    Identifier TEXT COLLATE NOCASE,
    Topic TEXT COLLATE NOCASE,
    Importance TEXT COLLATE NOCASE,
    Course TEXT COLLATE NOCASE,
    DueDate TEXT COLLATE NOCASE,
    Remind TEXT COLLATE NOCASE,
    Notes TEXT COLLATE NOCASE,
    File TEXT COLLATE NOCASE,
    Grade TEXT COLLATE NOCASE,
    TurnedIn TEXT COLLATE NOCASE,
    Kind TEXT COLLATE NOCASE
) STRICT;

-- The stored queries, in the engine's dialect; a query with parameters declares them in a
-- leading PARAMETERS clause.
CREATE TABLE MSysKVQueries (
    Name TEXT PRIMARY KEY COLLATE NOCASE,
    SQL TEXT NOT NULL
) STRICT;

INSERT INTO MSysKVQueries VALUES ('CRS - Populate Descriptions',
'SELECT DISTINCTROW [Description] FROM [COURSE - General] ORDER BY [Description];');

INSERT INTO MSysKVQueries VALUES ('CRS - Sum Of Credits',
'SELECT Sum([Credits]) AS SumOfCredits FROM [COURSE - General];');

INSERT INTO MSysKVQueries VALUES ('CRS - Populate Instructors',
'SELECT DISTINCTROW [Last], [First] FROM [INSTRUCTOR] ORDER BY [Last], [First];');

INSERT INTO MSysKVQueries VALUES ('CRS - Retrieve General',
'PARAMETERS [Desc] Text; SELECT DISTINCTROW [Instructor], [Internal], [Code], [Credits], [Requirement] FROM [COURSE - General] WHERE [Description] = [Desc];');

INSERT INTO MSysKVQueries VALUES ('CRS - Retrieve Availability',
'PARAMETERS [IntCode] Long; SELECT DISTINCTROW [MONFrom], [MONTo], [MONBuilding], [MONKind], [TUEFrom], [TUETo], [TUEBuilding], [TUEKind], [WEDFrom], [WEDTo], [WEDBuilding], [WEDKind], [THUFrom], [THUTo], [THUBuilding], [THUKind], [FRIFrom], [FRITo], [FRIBuilding], [FRIKind], [SATFrom], [SATTo], [SATBuilding], [SATKind] FROM [COURSE - Availability] WHERE [Internal] = [IntCode];');

-- Each school once, for the school lists of the course forms.
INSERT INTO MSysKVQueries VALUES ('CRS - Retrieve Schools',
'SELECT DISTINCT [From] FROM [COURSE - Finished] WHERE [Transfer] <> 0 AND Trim([From]) <> "" ORDER BY [From];');

INSERT INTO MSysKVQueries VALUES ('FAID - Get Last ID',
'SELECT Max([ID]) AS MaxID FROM [FINANCIAL AID];');

-- SelectedPeriod is a LIKE pattern: "*" lists every row, a session name its own rows.
INSERT INTO MSysKVQueries VALUES ('FAID - List Items',
'PARAMETERS [SelectedPeriod] Text; SELECT DISTINCTROW [Institution], [ID] FROM [FINANCIAL AID] WHERE [Applied] LIKE [SelectedPeriod] ORDER BY [Institution], [ID];');

INSERT INTO MSysKVQueries VALUES ('FAID - Select Institutions',
'SELECT DISTINCT [Institution] FROM [FINANCIAL AID] WHERE [Institution] Is Not Null ORDER BY [Institution];');

-- Sessions are kept year first ("1996 Fall"); within a year they run Winter, Spring,
-- Summer, Fall, so they are put in order by year and then by the rank of the season, not
-- as plain text.
INSERT INTO MSysKVQueries VALUES ('FAID - Select Sessions',
'SELECT [Completed] FROM [COURSE - Finished] WHERE Trim([Completed]) <> "" GROUP BY [Completed] ORDER BY substr([Completed], 1, 4), CASE upper(trim(substr([Completed], 5))) WHEN "WINTER" THEN 1 WHEN "SPRING" THEN 2 WHEN "SUMMER" THEN 3 WHEN "FALL" THEN 4 ELSE 5 END, [Completed];');

-- The earliest session in the same order; one row, Null when the education file is empty.
INSERT INTO MSysKVQueries VALUES ('GEN - Begin Education',
'SELECT (SELECT [Completed] FROM [COURSE - Finished] WHERE Trim([Completed]) <> "" ORDER BY substr([Completed], 1, 4), CASE upper(trim(substr([Completed], 5))) WHEN "WINTER" THEN 1 WHEN "SPRING" THEN 2 WHEN "SUMMER" THEN 3 WHEN "FALL" THEN 4 ELSE 5 END, [Completed] LIMIT 1) AS MinOfCompleted;');

-- The placeholder instructor (ID -1) does not count: the first real instructor gets ID 1.
INSERT INTO MSysKVQueries VALUES ('OH - Get Last ID',
'SELECT Max([ID]) AS MaxID FROM [INSTRUCTOR] WHERE [ID] >= 0;');

INSERT INTO MSysKVQueries VALUES ('OH - Populate Departments',
'SELECT DISTINCT [Dept] FROM [INSTRUCTOR] WHERE [ID] >= 0 AND [Dept] Is Not Null ORDER BY [Dept];');

INSERT INTO MSysKVQueries VALUES ('OH - Populate Instructors',
'SELECT DISTINCTROW [Last] FROM [INSTRUCTOR] WHERE [ID] >= 0 ORDER BY [Last];');

INSERT INTO MSysKVQueries VALUES ('OH - Retrieve Data',
'PARAMETERS [LastName] Text; SELECT DISTINCTROW [ID], [Title], [Last], [First], [Dept], [Building], [Room], [Phone], [Ext], [Comments], [MONFrom], [MONTo], [TUEFrom], [TUETo], [WEDFrom], [WEDTo], [THUFrom], [THUTo], [FRIFrom], [FRITo], [SATFrom], [SATTo] FROM [INSTRUCTOR] WHERE [Last] = [LastName];');

INSERT INTO MSysKVQueries VALUES ('OH - Retrieve Data by ID',
'PARAMETERS [thisID] Long; SELECT DISTINCTROW [ID], [Title], [Last], [First], [Dept], [Building], [Room], [Phone], [Ext], [Comments], [MONFrom], [MONTo], [TUEFrom], [TUETo], [WEDFrom], [WEDTo], [THUFrom], [THUTo], [FRIFrom], [FRITo], [SATFrom], [SATTo] FROM [INSTRUCTOR] WHERE [ID] = [thisID];');

INSERT INTO MSysKVQueries VALUES ('PRJ - Select Exams',
'SELECT DISTINCTROW [Course], [Identifier] FROM [PROJECT] WHERE [Kind] = "EX" ORDER BY [Course], [Identifier];');

-- An exam is taken when TurnedIn holds "1".
INSERT INTO MSysKVQueries VALUES ('PRJ - Select Exams NL',
'SELECT DISTINCTROW [Course], [Identifier] FROM [PROJECT] WHERE [Kind] = "EX" AND ([TurnedIn] Is Null OR [TurnedIn] <> "1") ORDER BY [Course], [Identifier];');

INSERT INTO MSysKVQueries VALUES ('SUM ED - Core Completed',
'SELECT Sum([Credits]) AS SumOfCredits FROM [COURSE - Finished] WHERE [Requirement] = 3;');

INSERT INTO MSysKVQueries VALUES ('SUM ED - Required Completed',
'SELECT Sum([Credits]) AS SumOfCredits FROM [COURSE - Finished] WHERE [Requirement] = 1;');

INSERT INTO MSysKVQueries VALUES ('SUM ED - Electives Completed',
'SELECT Sum([Credits]) AS SumOfCredits FROM [COURSE - Finished] WHERE [Requirement] = 2;');

-- Grade holds the grade points times ten. A passed course keeps its credits with 0 points
-- and a failed one has 0 points and 0 credits, so a row with 0 points carries no grade:
-- only rows with points count, each weighed by its credits. A pass then neither raises nor
-- lowers the average. Null when no course has a grade yet.
INSERT INTO MSysKVQueries VALUES ('SUM ED - GPA',
'SELECT Sum([Grade] * [Credits]) / Sum([Credits]) / 10 AS GPA FROM [COURSE - Finished] WHERE [Grade] > 0;');

INSERT INTO MSysKVQueries VALUES ('SUM ED - Select All Taken',
'SELECT DISTINCTROW [Code], [Description], [ID] FROM [COURSE - Finished] ORDER BY [Code], [Description], [ID];');
