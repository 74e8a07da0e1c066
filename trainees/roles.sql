-- The two roles of a training centre's records database. Run once with psql as the
-- database's owner, after the first start of the program as that owner has created the
-- schema (or after an upgrade that migrated it):
--
--     psql -d talvern -f roles.sql
--
-- Then give every trainee a login of the station role, named as the trainee is named on the
-- desk (--trainee), and every instructor a login of the instructor role:
--
--     CREATE ROLE ada LOGIN PASSWORD '...' IN ROLE talvern_station;
--     CREATE ROLE mia LOGIN PASSWORD '...' IN ROLE talvern_instructor;
--
-- A station may add records of its own trainee and read them, nothing else: it can neither
-- change nor remove a record, nor read another trainee's (those rows are not shown to it).
-- An instructor may read every record and write none.

CREATE ROLE talvern_station NOLOGIN;
CREATE ROLE talvern_instructor NOLOGIN;

GRANT SELECT ON talvern_schema TO talvern_station, talvern_instructor;
GRANT SELECT, INSERT ON talvern_sessions, talvern_criteria TO talvern_station;
GRANT SELECT ON talvern_sessions, talvern_criteria TO talvern_instructor;

ALTER TABLE talvern_sessions ENABLE ROW LEVEL SECURITY;
ALTER TABLE talvern_criteria ENABLE ROW LEVEL SECURITY;

CREATE POLICY station_adds_own ON talvern_sessions FOR INSERT TO talvern_station
    WITH CHECK (trainee = session_user);
CREATE POLICY station_reads_own ON talvern_sessions FOR SELECT TO talvern_station
    USING (trainee = session_user);
CREATE POLICY station_adds_own ON talvern_criteria FOR INSERT TO talvern_station
    WITH CHECK (EXISTS (SELECT 1 FROM talvern_sessions s
                        WHERE s.run_id = talvern_criteria.run_id AND s.trainee = session_user));
CREATE POLICY station_reads_own ON talvern_criteria FOR SELECT TO talvern_station
    USING (EXISTS (SELECT 1 FROM talvern_sessions s
                   WHERE s.run_id = talvern_criteria.run_id AND s.trainee = session_user));

CREATE POLICY instructor_reads_all ON talvern_sessions FOR SELECT TO talvern_instructor USING (true);
CREATE POLICY instructor_reads_all ON talvern_criteria FOR SELECT TO talvern_instructor USING (true);
