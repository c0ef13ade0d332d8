# A frame split across two worker processes with Dask: map_partitions with the pandas helper and a
# pickled Transformer gives the frame converted in one process.
import logging
import os

import numpy as np
import pandas as pd
import pytest

import geodatum
import geodatum.pandas

dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")


@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")
def test_map_partitions_on_two_worker_processes_equals_one_process():
    rng = np.random.default_rng(27)
    n = 2_000
    df = pd.DataFrame({"id": np.arange(n), "lat": rng.uniform(-33.0, 4.0, n),
                       "lon": rng.uniform(-73.0, -35.0, n), "h": rng.uniform(0.0, 1000.0, n)},
                      index=pd.RangeIndex(100, 100 + n, name="row"))
    transformer = geodatum.Transformer("CA1961", "SIRGAS2000", threads=1)
    keywords = dict(lat="lat", lon="lon", h="h", errors="nan")
    expected = geodatum.pandas.convert(df, transformer, **keywords)
    assert 0 < expected["reason"].notna().sum() < n  # points inside and outside the grid

    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None, silence_logs=logging.ERROR) as cluster, \
            distributed.Client(cluster) as client:
        worker_pids = set(client.run(os.getpid).values())
        assert len(worker_pids) == 2 and os.getpid() not in worker_pids
        frame = dd.from_pandas(df, npartitions=4)
        meta = geodatum.pandas.convert(df.head(0), transformer, **keywords)
        # The Transformer travels pickled; the systems' names work the same.
        by_transformer = frame.map_partitions(geodatum.pandas.convert, transformer, meta=meta,
                                              **keywords).compute()
        by_names = frame.map_partitions(geodatum.pandas.convert, "CA1961", "SIRGAS2000",
                                        meta=meta, **keywords).compute()
    pd.testing.assert_frame_equal(by_transformer, expected, check_exact=True)
    pd.testing.assert_frame_equal(by_names, expected, check_exact=True)
