-- Pantry Lab's analytics on one ClickHouse server.
-- The game sends each event once or more (a batch is sent again when its answer was lost); rows with
-- the same (install_id, seq) are the same event, and ReplacingMergeTree folds them together in the
-- background. Queries that must be exact before that happens count uniqExact(install_id, seq) or
-- group by (install_id, seq) first, as the report does.
CREATE DATABASE IF NOT EXISTS pantrylab;

CREATE TABLE IF NOT EXISTS pantrylab.events (
    install_id String,          -- random per installation (per analytics queue), never personal data
    seq UInt64,                 -- the event's sequence id within that installation
    time DateTime('UTC'),
    time_ms UInt64,             -- Unix milliseconds
    event String,
    level_num Int32,            -- 0 when the event has none
    mode String,
    attempt Int32,
    params String               -- every parameter, as a JSON object text
) ENGINE = ReplacingMergeTree()
PARTITION BY toYYYYMM(time)
ORDER BY (install_id, seq);
