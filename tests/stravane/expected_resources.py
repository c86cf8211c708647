"""What Stravane's resources hold, written out here on their own (not read from
the generator); tests/resources/expected.py reads it. Moments are in UTC:
year, month, day, hour, minute, second, millisecond."""

MODEL = dict(
    name="Stravane",
    type="STRAVANE",
    date_text="Wed Nov 27 15:25:24 2019",
    generated=(2019, 11, 27, 20, 25, 24, 461),
    storage_created=(2019, 11, 27, 20, 25, 24, 461),
    file_version=(37, 0, 0, 395),
    year=2019,
    manifest=False,
)
