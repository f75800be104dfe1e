\name{zv_openness}
\alias{zv_openness}
\alias{zv_canopy}
\alias{zv_gap_fractions}
\title{Openness, canopy structure and gap fractions of hemispherical photographs}
\description{
Run the \code{zenvale2-batch} tool on photographs and return its results as a
data frame with a row per photograph (per zenith ring for
\code{zv_gap_fractions}), in the order of \code{files}.
}
\usage{
zv_openness(files, center = NULL, radius = NULL, north = NULL, reduction = NULL,
            lens = NULL, threshold = NULL, gamma = NULL, weights = NULL,
            sun_days = NULL, fit_circle = FALSE, decimals = NULL, jobs = NULL,
            extra_options = character())

zv_canopy(files, center = NULL, radius = NULL, north = NULL, reduction = NULL,
          lens = NULL, threshold = NULL, gamma = NULL, weights = NULL,
          rings = NULL, segments = NULL, lens_function = NULL, sun_days = NULL,
          fit_circle = FALSE, decimals = NULL, jobs = NULL,
          extra_options = character())

zv_gap_fractions(files, center = NULL, radius = NULL, north = NULL,
                 reduction = NULL, lens = NULL, threshold = NULL, gamma = NULL,
                 weights = NULL, rings = NULL, segments = NULL,
                 lens_function = NULL, fit_circle = FALSE, jobs = NULL,
                 extra_options = character())
}
\arguments{
  \item{files}{paths of \file{.jpg} or \file{.bmp} photographs (not folders: use
    \code{list.files(folder, "\\\\.(jpg|bmp)$", ignore.case = TRUE, full.names = TRUE)}).}
  \item{center}{\code{c(x, y)}: the web's centre in pixels of the reduced image.}
  \item{radius}{the web's radius in pixels of the reduced image.}
  \item{north}{direction of north in degrees.}
  \item{reduction}{reduction of the photograph in percent (100: none).}
  \item{lens}{the web's projection: 0, 1, 2 or \code{"equidistant"},
    \code{"equisolid"}, \code{"orthogonal"}.}
  \item{threshold}{exposure threshold (0 to 1), or \code{"otsu"}, \code{"isodata"} or
    \code{"minimum"} to find it on each photograph's histogram.}
  \item{gamma}{back-correct the histogram by this gamma before finding the threshold
    (one non-zero weight only).}
  \item{weights}{\code{c(red, green, blue)} weights, each 0 to 1.}
  \item{rings}{\code{c(start, end, count)}: equal zenith rings in degrees, or
    \code{"lai2000"} for the rings of the LAI-2000 instrument.}
  \item{segments}{azimuth segments per ring.}
  \item{lens_function}{a calibrated lens by name (\code{"FC-E8"}, \code{"Nikkor-10.5"}, ...),
    or \code{list("rel", c(C1, C2, ...))} (or \code{"rad"}) for a polynomial.}
  \item{sun_days}{days for day length and sun penetration: \code{c(latitude, month, day)},
    a list of them or a matrix or data frame of three columns.}
  \item{fit_circle}{put the web on each photograph's image circle.}
  \item{decimals}{decimals of the percentages.}
  \item{jobs}{photographs analysed at once.}
  \item{extra_options}{further arguments passed to the tool as they are.}
}
\details{
The tool is the one named by the environment variable \env{ZENVALE2_BATCH}, else
\code{zenvale2-batch} on the \env{PATH}. It runs without a shell; its table is read
from its standard output. Settings not given come from each photograph's
\file{zvl.ini}, or the window's defaults.

A setting that the tool refuses is an error of class
\code{zenvale2_setting_error} with the tool's message. A photograph that cannot be
analysed gets a row with \code{NA} values and its reason in \code{error}; the tool's
warnings become R warnings.

Column names are the tool's, except that the minus of a south latitude becomes
\code{m}: \code{daylength_m35.5_9_20} for the tool's \code{daylength_-35.5_9_20}.
}
\value{
A data frame: \code{file} (as given), the tool's columns as numbers, and \code{error}
(\code{NA} or the reason). \code{zv_openness}: \code{openness}, \code{soc}, \code{uoc}
(percent), with \code{sun_days} \code{daylength_...} and \code{penetration_...}
(minutes), with \code{fit_circle} \code{center_x}, \code{center_y}, \code{radius}, with a
threshold method \code{threshold}. \code{zv_canopy} adds \code{threshold}, \code{le},
\code{l}, \code{lx}, \code{lxg1}, \code{lxg2}, \code{difn}, \code{mta}, \code{x} (and
\code{lai2000}, \code{difn2000} for the LAI-2000 rings). \code{zv_gap_fractions} has
a row per zenith ring: \code{file}, \code{ring} (from 1), \code{from}, \code{to},
\code{centre} (degrees), \code{pixels}, \code{sky}, \code{gap_fraction},
\code{segment_1}, ... and \code{error}, the one ring table that the tool writes on
its standard output with \code{--gap-fractions -}; a photograph that failed has one
row with \code{ring} and the figures \code{NA}.
}
\examples{
if (nzchar(Sys.getenv("ZENVALE2_BATCH")) || nzchar(Sys.which("zenvale2-batch"))) {
  photo <- file.path(tempdir(), "gaps.bmp")
  # A 24-bit BMP of 64 by 64 pixels: white sky above the diagonal, black below.
  size <- 64L
  pixels <- unlist(lapply(seq_len(size), function(y)
    rep(as.raw(ifelse(seq_len(size) > y, 255L, 0L)), each = 3L)))
  header <- c(charToRaw("BM"), writeBin(c(54L + length(pixels), 0L, 54L, 40L, size, size),
                                        raw(), size = 4L, endian = "little"),
              writeBin(c(1L, 24L), raw(), size = 2L, endian = "little"),
              writeBin(c(0L, length(pixels), 2835L, 2835L, 0L, 0L), raw(), size = 4L,
                       endian = "little"))
  writeBin(c(header, pixels), photo)
  zv_openness(photo, reduction = 100, center = c(32, 32), radius = 30,
              sun_days = list(c(47, 6, 21), c(-35.5, 12, 21)))
  zv_canopy(photo, reduction = 100, center = c(32, 32), radius = 30, rings = c(0, 60, 3),
            segments = 4)
}
}
