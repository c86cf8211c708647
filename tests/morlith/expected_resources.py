"""What Morlith's resources hold, written out here on their own (not read from
the generator); tests/resources/expected.py reads it. Moments are in UTC:
year, month, day, hour, minute, second, millisecond."""

MODEL = dict(
    name="Morlith",
    type="MORLITH",
    date_text="Wed Jan 10 09:10:40 2018",
    generated=(2018, 1, 10, 14, 10, 40, 818),
    storage_created=(2018, 1, 10, 14, 10, 40, 817),
    file_version=(37, 0, 0, 124),
    year=2018,
    manifest=True,
)
