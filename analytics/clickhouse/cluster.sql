-- Pantry Lab's analytics on a ClickHouse cluster: a replicated table on every node, and a
-- Distributed table in front of them that the game inserts into and the report reads from, with the
-- same name and columns as the single-server table. Rows are sharded by install id, so all of an
-- installation's events, and every copy of one event, land on the same shard, where
-- ReplicatedReplacingMergeTree folds the copies together.
--
-- Needs the cluster "pantrylab" in the servers' remote_servers, ZooKeeper, and the macros {shard} and
-- {replica} on each node. Run once on any node.
CREATE DATABASE IF NOT EXISTS pantrylab ON CLUSTER pantrylab;

CREATE TABLE IF NOT EXISTS pantrylab.events_local ON CLUSTER pantrylab (
    install_id String,
    seq UInt64,
    time DateTime('UTC'),
    time_ms UInt64,
    event String,
    level_num Int32,
    mode String,
    attempt Int32,
    params String
) ENGINE = ReplicatedReplacingMergeTree('/clickhouse/tables/{shard}/pantrylab/events', '{replica}')
PARTITION BY toYYYYMM(time)
ORDER BY (install_id, seq);

CREATE TABLE IF NOT EXISTS pantrylab.events ON CLUSTER pantrylab AS pantrylab.events_local
ENGINE = Distributed(pantrylab, pantrylab, events_local, sipHash64(install_id));
