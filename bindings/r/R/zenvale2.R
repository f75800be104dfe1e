# SPDX-License-Identifier: MIT

zv_openness <- function(files, center = NULL, radius = NULL, north = NULL, reduction = NULL,
                        lens = NULL, threshold = NULL, gamma = NULL, weights = NULL,
                        sun_days = NULL, fit_circle = FALSE, decimals = NULL, jobs = NULL,
                        extra_options = character()) {
  zv_table(files, c(zv_arguments(center = center, radius = radius, north = north,
                                 reduction = reduction, lens = lens, threshold = threshold,
                                 gamma = gamma, weights = weights, sun_days = sun_days,
                                 fit_circle = fit_circle, decimals = decimals, jobs = jobs),
                    extra_options))
}

zv_canopy <- function(files, center = NULL, radius = NULL, north = NULL, reduction = NULL,
                      lens = NULL, threshold = NULL, gamma = NULL, weights = NULL,
                      rings = NULL, segments = NULL, lens_function = NULL, sun_days = NULL,
                      fit_circle = FALSE, decimals = NULL, jobs = NULL,
                      extra_options = character()) {
  zv_table(files, c(zv_arguments(center = center, radius = radius, north = north,
                                 reduction = reduction, lens = lens, threshold = threshold,
                                 gamma = gamma, weights = weights, rings = rings,
                                 segments = segments, lens_function = lens_function,
                                 sun_days = sun_days, fit_circle = fit_circle,
                                 decimals = decimals, jobs = jobs),
                    "--canopy", extra_options))
}

zv_gap_fractions <- function(files, center = NULL, radius = NULL, north = NULL,
                             reduction = NULL, lens = NULL, threshold = NULL, gamma = NULL,
                             weights = NULL, rings = NULL, segments = NULL,
                             lens_function = NULL, fit_circle = FALSE, jobs = NULL,
                             extra_options = character()) {
  zv_ring_tables(files, c(zv_arguments(center = center, radius = radius, north = north,
                                       reduction = reduction, lens = lens,
                                       threshold = threshold, gamma = gamma, weights = weights,
                                       rings = rings, segments = segments,
                                       lens_function = lens_function, fit_circle = fit_circle,
                                       jobs = jobs),
                          extra_options))
}
