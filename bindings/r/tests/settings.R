# SPDX-License-Identifier: MIT
# The settings by name become the tool's options; wrong shapes stop before a run.
library(zenvale2)

cases <- list(
  list(settings = list(center = c(x = 100, y = 100), radius = 90, reduction = 100, north = 10.5,
                       lens = "equisolid", threshold = 0.4, weights = c(1, 1, 0.5),
                       sun_days = list(c(-35.5, 9, 20), c(47, 6, 21)), decimals = 3),
       options = c("--center", "100", "100", "--radius", "90", "--north", "10.5",
                   "--reduction", "100", "--lens", "1", "--threshold", "0.4", "--weights", "1",
                   "1", "0.5", "--sun", "-35.5", "9", "20", "--sun", "47", "6", "21",
                   "--decimals", "3")),
  list(settings = list(threshold = "Otsu", gamma = 2.2, weights = c(0, 0, 1),
                       rings = c(0, 75, 5), segments = 8, lens_function = "FC-E8"),
       options = c("--threshold", "otsu", "--gamma", "2.2", "--weights", "0", "0", "1",
                   "--rings", "0", "75", "5", "--segments", "8", "--canopy-lens", "FC-E8")),
  list(settings = list(rings = "lai2000", lens_function = list("rel", c(0.9, 0.1)),
                       sun_days = rbind(c(10, 3, 21), c(20, 6, 1)), fit_circle = TRUE,
                       radius = 1e6, jobs = 2),
       options = c("--radius", "1000000", "--lai2000", "--canopy-lens-poly", "rel", "0.9",
                   "0.1", "--sun", "10", "3", "21", "--sun", "20", "6", "1", "--fit-circle",
                   "--jobs", "2")))
for (case in cases) {
  got <- do.call(zenvale2:::zv_arguments, case$settings)
  if (!identical(got, case$options))
    stop("options of ", deparse(case$settings), ":\n", paste(got, collapse = " "))
}

wrong <- list(list(center = 1:3), list(lens = "fisheye"), list(north = NaN),
              list(weights = "1 1 1"), list(lens_function = list("deg", 1)),
              list(sun_days = c(47, 6)))
for (settings in wrong) {
  failed <- tryCatch({
    do.call(zenvale2:::zv_arguments, settings)
    FALSE
  }, error = function(e) TRUE)
  if (!failed)
    stop("no error for ", deparse(settings))
}

# Names as the tool escapes them, and R-friendly column names.
stopifnot(identical(zenvale2:::zv_escape("a\tb\nc\rd\\e\001.jpg"), "a\\tb\\nc\\rd\\\\e\\x01.jpg"),
          identical(zenvale2:::zv_escape("\u00e4.jpg"), "\u00e4.jpg"),
          identical(zenvale2:::zv_escape("\u00e4.jpg", TRUE), "\\xC3\\xA4.jpg"),
          identical(zenvale2:::zv_column_names(c("openness", "daylength_-35.5_9_20")),
                    c("openness", "daylength_m35.5_9_20")))
