-- The public database shipped with the client ("raZodaDaz-public.sqlite"), built from this script at build time.
-- The client replaces a working copy whose version row differs from the one it expects, so bump the version
-- here, and in the client, whenever the shape of a table changes.

CREATE TABLE config (
    key   TEXT PRIMARY KEY,
    value TEXT
);
INSERT INTO config (key, value) VALUES ('database_version', '0.5');

-- Saved login accounts; nowTime is milliseconds since 1970 as "%f" text, so the newest sorts first.
CREATE TABLE account (
    phone      TEXT,
    password   TEXT,
    userName   TEXT,
    headPic    TEXT,
    isRemember TEXT,
    nowTime    TEXT
);

-- The service's cities; the client fills the table from the server's city list.
CREATE TABLE city (
    id        TEXT,
    dicName   TEXT,
    longitude TEXT,
    latitude  TEXT
);

-- The position histories "NearBySearchHistoryList" and "TradedPlaceHistoryList" are created by the client
-- when it first uses them.
