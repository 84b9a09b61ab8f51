"""The cluster a `kavlo batch` run works on: a running one by its address, or a LocalCluster of
worker processes on this machine for the length of the run; and Dask's progress bar on stderr."""
from __future__ import annotations

import contextlib
import logging
import sys
from typing import Any, Iterator, List, Optional, Sequence

from distributed import Client, KilledWorker, LocalCluster, progress

from .graph import READ_PREFIX

CONNECT_TIMEOUT = "60s"


@contextlib.contextmanager
def connect(scheduler: Optional[str], workers: int, threads: int) -> Iterator[Client]:
    if scheduler is not None:
        with Client(scheduler, timeout=CONNECT_TIMEOUT) as client:
            yield client
        return
    cluster = local_cluster(workers, threads)
    try:
        with Client(cluster) as client:
            yield client
            with quiet_teardown():
                client.retire_workers(close_workers=True)
    finally:
        with quiet_teardown():
            cluster.close()


@contextlib.contextmanager
def quiet_teardown() -> Iterator[None]:
    """Once the results are written, tearing the cluster down can race a worker's exit against
    its nanny or the scheduler, and Dask logs those races with a traceback that says nothing about
    the run. Workers are retired first, while the scheduler still answers, and this process's
    Dask logs stay quiet until the cluster is gone."""
    logger = logging.getLogger("distributed")
    level = logger.level
    logger.setLevel(logging.CRITICAL)
    try:
        yield
    finally:
        logger.setLevel(level)


def local_cluster(workers: int, threads: int) -> LocalCluster:
    """Worker processes, since the tables are built in Python. The scheduler and its web server
    listen on this machine only, the web server on a free port rather than a shared default."""
    return LocalCluster(n_workers=workers, threads_per_worker=threads, processes=True, host="127.0.0.1",
                        dashboard_address="127.0.0.1:0")


def computer(client: Client, show_progress: bool) -> Any:
    """A compute function for dataset.write_parquet that runs on `client`, with a progress bar."""
    def compute(*lazy: Any) -> Sequence[Any]:
        futures: List[Any] = client.compute(list(lazy))
        if show_progress:
            # Dask's text bar writes to stdout; a run's stdout is left to its results.
            with contextlib.redirect_stdout(sys.stderr):
                progress(futures)
        try:
            results: List[Any] = client.gather(futures)
        except KilledWorker as error:
            raise blaming_a_read(client, error) from error
        return results
    return compute


def blaming_a_read(client: Client, error: KilledWorker) -> KilledWorker:
    """A dying worker takes down every task it held, and the error Dask raises names any one of
    them: often a partition waiting on that worker rather than the file read that killed it. A
    file's read never fails on its own (its errors are rows), so a read the scheduler holds as
    failed is the one to blame."""
    failed = client.run_on_scheduler(failed_reads)
    if not failed or str(error.task).startswith(READ_PREFIX):
        return error
    return KilledWorker(failed[0], error.last_worker, error.allowed_failures)


def failed_reads(dask_scheduler: Any) -> List[str]:
    return sorted(str(task.key) for task in dask_scheduler.tasks.values()
                  if task.state == "erred" and task.exception_blame is task and str(task.key).startswith(READ_PREFIX))
