# SPDX-License-Identifier: MIT
# The settings by name, turned into zenvale2-batch's options.

zv_number <- function(name, x, count = 1L) {
  if (!is.numeric(x) || length(x) != count || anyNA(x) || any(!is.finite(x)))
    stop(sprintf("%s: needs %d finite number%s", name, count, if (count > 1L) "s" else ""),
         call. = FALSE)
  # '.' as the decimal point whatever the locale; whole numbers without an
  # exponent, as the tool reads pixel counts as integers.
  unname(ifelse(x == round(x) & abs(x) < 1e15, sprintf("%.0f", x), sprintf("%.15g", x)))
}

zv_lens <- function(lens) {
  names <- c(equidistant = 0, equisolid = 1, orthogonal = 2)
  if (is.character(lens)) {
    if (length(lens) != 1L || !lens %in% names(names))
      stop("lens: one of ", paste(names(names), collapse = ", "), " (or 0, 1, 2)", call. = FALSE)
    lens <- names[[lens]]
  }
  zv_number("lens", lens)
}

zv_lens_function <- function(f) {
  if (is.character(f) && length(f) == 1L)
    return(c("--canopy-lens", f))
  if (!is.list(f) || length(f) != 2L || !identical(f[[1]], "rel") && !identical(f[[1]], "rad"))
    stop("lens_function: a lens name such as \"FC-E8\", or list(\"rel\" or \"rad\", c(C1, ...))",
         call. = FALSE)
  c("--canopy-lens-poly", f[[1]], zv_number("lens_function", f[[2]], length(f[[2]])))
}

zv_sun_days <- function(days) {
  if (is.data.frame(days))
    days <- as.matrix(days)
  if (is.matrix(days))
    days <- lapply(seq_len(nrow(days)), function(i) days[i, ])
  else if (is.numeric(days))
    days <- list(days)
  unlist(lapply(days, function(day) c("--sun", zv_number("sun_days", unname(day), 3L))))
}

zv_arguments <- function(center = NULL, radius = NULL, north = NULL, reduction = NULL,
                         lens = NULL, threshold = NULL, gamma = NULL, weights = NULL,
                         rings = NULL, segments = NULL, lens_function = NULL,
                         sun_days = NULL, fit_circle = FALSE, decimals = NULL, jobs = NULL) {
  args <- character()
  add <- function(...) args <<- c(args, ...)
  if (!is.null(center)) add("--center", zv_number("center", center, 2L))
  if (!is.null(radius)) add("--radius", zv_number("radius", radius))
  if (!is.null(north)) add("--north", zv_number("north", north))
  if (!is.null(reduction)) add("--reduction", zv_number("reduction", reduction))
  if (!is.null(lens)) add("--lens", zv_lens(lens))
  if (!is.null(threshold))
    # An unknown method name goes to the tool, whose message names it.
    add("--threshold", if (is.character(threshold)) tolower(threshold)
                       else zv_number("threshold", threshold))
  if (!is.null(gamma)) add("--gamma", zv_number("gamma", gamma))
  if (!is.null(weights)) add("--weights", zv_number("weights", weights, 3L))
  if (!is.null(rings)) {
    if (identical(tolower(rings), "lai2000")) add("--lai2000")
    else add("--rings", zv_number("rings", rings, 3L))
  }
  if (!is.null(segments)) add("--segments", zv_number("segments", segments))
  if (!is.null(lens_function)) add(zv_lens_function(lens_function))
  if (!is.null(sun_days)) add(zv_sun_days(sun_days))
  if (isTRUE(fit_circle)) add("--fit-circle")
  if (!is.null(decimals)) add("--decimals", zv_number("decimals", decimals))
  if (!is.null(jobs)) add("--jobs", zv_number("jobs", jobs))
  args
}
