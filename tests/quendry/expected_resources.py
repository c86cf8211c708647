"""What Quendry's resources hold, written out here on their own (not read from
the generator); tests/resources/expected.py reads it. Moments are in UTC:
year, month, day, hour, minute, second, millisecond."""

MODEL = dict(
    name="Quendry",
    type="QUENDRY",
    date_text="Mon Jan  8 13:30:56 2018",
    generated=(2018, 1, 8, 18, 30, 56, 992),
    storage_created=(2018, 1, 8, 18, 30, 56, 992),
    file_version=(37, 0, 0, 124),
    year=2018,
    manifest=True,
)
