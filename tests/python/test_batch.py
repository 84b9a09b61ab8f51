"""Batch reading on Dask: the dataset of a few hundred generated statements, damaged files among
them, equals the serial `kavlo parse` of the same files row for row; the frames keep the
documented columns and exact types; passwords reach no key, label or log."""
import datetime as dt
import decimal
import os
import re
import shutil

import dask
import fsspec
import pyarrow as pa
import pyarrow.dataset as ds
import pyarrow.parquet as pq
import pytest
from distributed import Client, KilledWorker, WorkerPlugin

import kavlo
from builders import corpus as corpora
from command_line import kavlo as run
from kavlo_tools import files as listing
from kavlo_tools import tables
from kavlo_tools.batch import dataset, frames, graph, read_frames, sources, statement
from kavlo_tools.batch.cluster import computer, local_cluster
from kavlo_tools.passwords import as_book
from kavlo_tools.reading import Parse

ERROR_LINE = re.compile(r"^kavlo: (.+?): ([a-z_]+): (.*)$")
PASSWORDS = {"AB12345_*.pdf": corpora.CAS_PASSWORD, "AccountStatement_*": corpora.SBI_PASSWORD,
             "AB99999_*.pdf": "NOT-THE-PASSWORD"}


@pytest.fixture(scope="module")
def corpus(tmp_path_factory):
    return corpora.write(tmp_path_factory.mktemp("batch"), copies=25)


@pytest.fixture(scope="module")
def client():
    # A worker that dies fails its task at once, rather than after three more workers died of it.
    with dask.config.set({"distributed.scheduler.allowed-failures": 0}), \
            local_cluster(workers=2, threads=1) as cluster, Client(cluster, timeout="60s") as connected:
        yield connected


class CrashOnPoison(WorkerPlugin):
    """Makes a worker process die, as a crash in native code would, when it parses a file named
    poison*; a plugin, so that the workers started in place of the dead ones die too."""
    name = "crash-on-poison"

    def setup(self, worker):
        real = getattr(kavlo, "unpatched_parse", kavlo.parse)

        def parse(data, password=None, filename=None, *rest):
            if filename and filename.startswith("poison"):
                os._exit(70)
            return real(data, password, filename, *rest)
        kavlo.unpatched_parse, kavlo.parse = real, parse

    def teardown(self, worker):
        kavlo.parse = getattr(kavlo, "unpatched_parse", kavlo.parse)


def serial_rows(folder, table):
    path = folder / f"{table}.parquet"
    return pq.read_table(path).to_pylist() if path.exists() else []


def dataset_rows(folder, table):
    return ds.dataset(folder / table, format="parquet", partitioning="hive").to_table().to_pylist()


def by_file(rows, table):
    """Rows grouped by their file, each file's rows in order, columns in the documented order."""
    names = [c.name for c in frames.columns(table)]
    grouped = {}
    for row in rows:
        grouped.setdefault(row["file"], []).append(tuple(row[n] for n in names))
    return grouped


def error_lines(stderr):
    return {m.group(1): (m.group(2), m.group(3)) for m in map(ERROR_LINE.match, stderr.splitlines()) if m}


def test_dataset_equals_the_serial_run(corpus, tmp_path):
    listed = [corpus.folder, corpus.missing, "--passwords", corpus.passwords]
    status, _, serial_err = run("parse", *listed, "--output", "parquet", "--out", tmp_path / "serial", "-q",
                                "-j", "2")
    assert status == 2, serial_err
    status, _, batch_err = run("batch", *listed, "--out", tmp_path / "batch", "--workers", "2",
                               "--files-per-partition", "40")
    assert status == 2, batch_err
    # Dask itself may log a traceback when a loaded machine is slow to answer a heartbeat; none
    # may come from a statement's reading.
    assert not re.search(r'File "[^"]*(kavlo|builders)', batch_err), batch_err

    for table in tables.COLUMNS:
        expected = by_file(serial_rows(tmp_path / "serial", table), table)
        written = by_file(dataset_rows(tmp_path / "batch", table), table)
        assert expected and written == expected, table
        formats = {p.name for p in (tmp_path / "batch" / table).glob("format=*")}
        assert formats == {f"format={rows[0][1]}" for rows in expected.values()}, table

    files = pq.read_table(tmp_path / "batch" / "files").to_pylist()
    every = listing.expand([str(corpus.folder), str(corpus.missing)])
    assert sorted(f["file"] for f in files) == sorted(every)         # each file once, none lost
    assert len(every) == corpus.statements + corpus.damaged
    # The summary's totals: files, transactions, holdings, passed, warning, failed, not read.
    totals = [len(every), r"\d+", r"\d+", corpus.statements, 0, 0, corpus.damaged]
    assert re.search("all" + "".join(rf" +│ +{cell}" for cell in totals) + " +│", batch_err)
    failed = {f["file"]: (f["error_kind"], f["error_message"]) for f in files if f["error_kind"]}
    assert failed == error_lines(serial_err) == error_lines(batch_err)
    assert {kind for kind, _ in failed.values()} == {"io", "password_required", "incorrect_password",
                                                     "unrecognized_format"}
    read = [f for f in files if not f["error_kind"]]
    assert len(read) == corpus.statements and {f["validation"] for f in read} == {"passed"}
    for row in read:      # a file's counts are the rows it gave
        names = tables.tables_for(row["category"])
        given = [len(by_file(serial_rows(tmp_path / "serial", n), n).get(row["file"], [])) for n in names[:2]]
        assert [row["transactions"], row["holdings"]][:len(names)] == given[:len(names)]
        assert row["transactions"] > 0

    schema = ds.dataset(tmp_path / "batch" / "mf_transactions", format="parquet", partitioning="hive").schema
    assert schema.field("units").type == pa.decimal128(38, 18)
    assert schema.field("date").type == pa.date32()


def test_frames_keep_the_documented_columns_and_exact_values(corpus, client):
    subset = [str(corpus.folder / "c000"), str(corpus.folder / "c001"), str(corpus.folder / "damaged")]
    batch = graph.read_batch(subset, PASSWORDS, files_per_partition=5)
    reads = [k for k in dict(batch.files.__dask_graph__()) if str(k).startswith("kavlo-read-")]
    assert len(reads) == len(batch.sources) == len(listing.expand(subset))       # one task per file

    computed = {name: frame.compute() for name, frame in batch.tables.items()}
    for name, frame in batch.tables.items():
        assert list(frame.columns) == [c.name for c in tables.COLUMNS[name]]
        assert list(computed[name].dtypes) == list(frame.dtypes) == list(frames.meta(name).dtypes)
        assert len(computed[name]) > 0, name

    hdfc = corpus.folder / "c000" / corpora.HDFC_NAME
    envelope = kavlo.parse(hdfc.read_bytes(), None, hdfc.name, int(hdfc.stat().st_mtime))
    expected = tables.rows(envelope, str(hdfc))["transactions"]
    got = computed["transactions"]
    got = pa.Table.from_pandas(got[got["file"] == str(hdfc)], preserve_index=False).to_pylist()
    assert got == expected and all(isinstance(r["amount"], decimal.Decimal) for r in got)

    listed = batch.files.compute()
    assert sorted(listed["file"]) == sorted(batch.sources)
    assert set(listed["error_kind"].dropna()) == {"password_required", "incorrect_password", "unrecognized_format"}

    here = read_frames(batch.sources, PASSWORDS)      # the same files read in this process, as Spark would
    for name, frame in [*computed.items(), (frames.FILES_TABLE, listed)]:
        assert here[name].reset_index(drop=True).equals(frame.reset_index(drop=True)), name
        # One array per column, as Spark's mapInPandas converts them, not one per file.
        assert all(isinstance(pa.Array.from_pandas(here[name][c]), pa.Array) for c in here[name].columns), name


def test_passwords_reach_no_key_label_or_log(corpus, client):
    secret = corpora.CAS_PASSWORD
    batch = graph.read_batch([str(corpus.folder / "c002")], PASSWORDS)
    lazy = [*batch.tables.values(), batch.files]
    for collection in lazy:
        for key, task in dict(collection.__dask_graph__()).items():
            assert secret not in str(key) and secret not in repr(task)
    holdings, files = client.compute([batch.tables["mf_holdings"], batch.files], sync=True)
    assert len(holdings) > 0                                  # the locked CAS opened
    assert not files["error_kind"].notna().any()
    logs = [client.get_scheduler_logs(), *client.get_worker_logs().values()]
    assert secret not in repr(logs)
    assert secret not in repr(as_book(PASSWORDS)) and secret not in repr(files)


def test_batch_command_on_a_running_cluster_reads_urls(corpus, client, tmp_path):
    folder = corpus.folder / "c003"
    url = fsspec.core.url_to_fs(str(folder))[0].unstrip_protocol(str(folder))
    status, _, err = run("batch", url, "--scheduler", client.scheduler.address, "--out", tmp_path,
                         "--overwrite", "--passwords", corpus.passwords, "-q")
    assert status == 0, err
    local = graph.read_batch([str(folder)], PASSWORDS)
    for table, frame in (*local.tables.items(), (frames.FILES_TABLE, local.files)):
        rows = pa.Table.from_pandas(frame.compute(), preserve_index=False).to_pylist()
        as_urls = [{**row, "file": url + row["file"][len(str(folder)):]} for row in rows]
        assert rows and by_file(dataset_rows(tmp_path, table), table) == by_file(as_urls, table), table


def test_a_file_that_kills_its_worker_is_an_error_row(corpus, client, tmp_path):
    folder = tmp_path / "in"
    shutil.copytree(corpus.folder / "c005", folder)
    shutil.copy(folder / corpora.HDFC_NAME, folder / "poison.xls")
    client.register_plugin(CrashOnPoison())
    try:
        batch = graph.read_batch([str(folder)], PASSWORDS, files_per_partition=4)
        files = dataset.records(dataset.write_parquet(batch, str(tmp_path / "out"), compute=computer(client, False)))
    finally:
        client.unregister_worker_plugin(CrashOnPoison.name)
    lost = [f for f in files if f["error_kind"]]
    assert [(f["file"], f["error_kind"]) for f in lost] == [(str(folder / "poison.xls"), "internal")]
    assert "died" in lost[0]["error_message"]
    good = [str(p) for p in sorted(folder.iterdir()) if p.name != "poison.xls"]
    expected = read_frames(good, PASSWORDS)
    for table in (*tables.COLUMNS, frames.FILES_TABLE):
        rows = pa.Table.from_pandas(expected[table], preserve_index=False).to_pylist()
        written = [r for r in dataset_rows(tmp_path / "out", table) if r["file"] != str(folder / "poison.xls")]
        assert rows and by_file(written, table) == by_file(rows, table), table      # nothing twice, nothing lost


def test_only_a_file_that_kills_workers_on_its_own_is_blamed(corpus, tmp_path):
    """A dying worker takes every task it held down with it: the file Dask names is read alone
    before it is given up, and the run starts again either way."""
    batch = graph.read_batch([str(corpus.folder / "c006")], PASSWORDS)
    blamed, steps = iter([1, 2]), []     # the first run blames file 1 (innocent), the second file 2

    def compute(*lazy):
        if len(lazy) == 1:                                      # a file read alone
            number = int(str(lazy[0].key).rsplit("-", 1)[1])
            steps.append(("alone", number))
            if number == 2:
                raise KilledWorker(lazy[0].key, None, 3)
        else:
            number = next(blamed, None)
            steps.append(("run", number))
            reads = [k for k in dict(lazy[-1].__dask_graph__()) if str(k).startswith("kavlo-read-")]
            if number is not None:
                raise KilledWorker(next(k for k in reads if str(k).endswith(f"-{number}")), None, 3)
        return dask.compute(*lazy, scheduler="sync")

    files = dataset.records(dataset.write_parquet(batch, str(tmp_path), compute=compute))
    assert steps == [("run", 1), ("alone", 1), ("run", 2), ("alone", 2), ("run", None)]
    assert [(f["file"], f["error_kind"]) for f in files if f["error_kind"]] == [(batch.sources[2], "internal")]
    assert "died (4 tries)" in files[2]["error_message"]
    written = dataset_rows(tmp_path, "files")
    assert sorted(r["file"] for r in written) == sorted(batch.sources)


@pytest.mark.parametrize("arguments, said", [
    (["--scheduler", "tcp://127.0.0.1:1", "--workers", "2"], "--workers and --threads size a local cluster"),
    (["--out", "{occupied}"], "is not empty"),
    (["{empty}"], "no statement files found"),
    (["--files-per-partition", "0"], "Invalid value for '--files-per-partition'"),
])
def test_batch_command_usage_errors(corpus, tmp_path, arguments, said):
    (tmp_path / "occupied").mkdir()
    (tmp_path / "occupied" / "old.parquet").write_bytes(b"")
    (tmp_path / "empty").mkdir()
    arguments = [a.format(occupied=tmp_path / "occupied", empty=tmp_path / "empty") for a in arguments]
    if "--out" not in arguments:
        arguments += ["--out", str(tmp_path / "new")]
    source = [] if str(tmp_path / "empty") in arguments else [corpus.folder / "damaged"]
    status, _, err = run("batch", *source, *arguments)
    assert status == 2 and said in err, err
    assert not (tmp_path / "new").exists()


def test_a_file_whose_rows_cannot_be_held_is_an_error_row(tmp_path):
    path = tmp_path / "big.xls"
    path.write_bytes(b"statement")

    def enormous(data, password, name, mtime):
        return {"format": "ba-hdfc", "category": "bank_account", "validation": {"overall": "passed"},
                "data": {"maskedAccNumber": "XX1", "transactions": {"transaction": [
                    {"amount": 1e25, "type": "DEBIT", "transactionTimestamp": 1711909800}]}}}

    parsed = statement.read_file(str(path), enormous, lambda _: None, sources.SourceReader(str(tmp_path)))
    assert parsed.tables == {}
    assert parsed.file["error_kind"] == "internal" and parsed.file["format"] == "ba-hdfc"
    assert "transactions.amount" in parsed.file["error_message"]


def test_urls_read_and_list_as_local_files_do(tmp_path):
    (tmp_path / "sub").mkdir()
    (tmp_path / ".hidden").mkdir()
    for name in ("a.xls", "sub/b.PDF", "c.docx", ".d.csv", ".hidden/e.csv"):
        (tmp_path / name).write_bytes(b"%PDF-1.4 not really")
    url = "file://" + str(tmp_path)
    assert sorted(sources.expand([url])) == sorted("file://" + p for p in listing.expand([str(tmp_path)]))
    assert sources.expand([url + "/*.docx"]) == [url + "/c.docx"]

    reader = sources.SourceReader("/", {"auto_mkdir": False})
    assert reader(url + "/a.xls") == (b"%PDF-1.4 not really", int(os.stat(tmp_path / "a.xls").st_mtime))
    assert "auto_mkdir" in repr(reader) and "False" not in repr(reader)
    gone = statement.read_file("memory://nowhere/x.pdf", Parse(), lambda _: None, reader)
    assert gone.file["error_kind"] == "io" and gone.tables == {}


@pytest.mark.parametrize("info, seconds", [
    ({"mtime": 1711909800.75}, 1711909800),
    ({"LastModified": dt.datetime(2024, 3, 31, 18, 30, tzinfo=dt.timezone.utc)}, 1711909800),
    ({"last_modified": dt.datetime(2024, 3, 31, 18, 30)}, 1711909800),        # naive: the store's UTC
    ({"updated": "2024-03-31T18:30:00.000Z"}, 1711909800),
    ({"updated": "yesterday"}, None),
    ({"size": 10}, None),
])
def test_modification_times_from_any_store(info, seconds):
    assert sources.modified(info) == seconds


def test_a_table_without_rows_still_has_its_columns(corpus, tmp_path):
    batch = graph.read_batch([str(corpus.folder / "c004" / corpora.HDFC_NAME)])
    files = dataset.write_parquet(batch, str(tmp_path), compute=lambda *lazy: __import__("dask").compute(
        *lazy, scheduler="sync"))
    assert list(files["file"]) == list(batch.sources)
    for table in tables.COLUMNS:
        written = ds.dataset(tmp_path / table, format="parquet", partitioning="hive")
        assert set(written.schema.names) == {c.name for c in tables.COLUMNS[table]}
        assert (written.count_rows() > 0) == (table == "transactions")
