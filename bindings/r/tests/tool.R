# SPDX-License-Identifier: MIT
# The functions against the batch tool (ZENVALE2_BATCH or on PATH); skipped
# without one.
library(zenvale2)

write_bmp <- function(path, gaps, size = 200L) {
  # 24-bit, bottom-up rows of size * 3 bytes (a multiple of 4): black canopy
  # with round white gaps, each c(x, y, radius).
  x <- rep(seq_len(size) - 1L, times = size)
  y <- rep(rev(seq_len(size) - 1L), each = size)
  sky <- Reduce(`|`, lapply(gaps, function(g) (x - g[[1]])^2 + (y - g[[2]])^2 <= g[[3]]^2))
  pixels <- as.raw(rep(ifelse(sky, 255L, 0L), each = 3L))
  int32 <- function(...) writeBin(c(...), raw(), size = 4L, endian = "little")
  header <- c(charToRaw("BM"), int32(54L + length(pixels), 0L, 54L, 40L, size, size),
              writeBin(c(1L, 24L), raw(), size = 2L, endian = "little"),
              int32(0L, length(pixels), 2835L, 2835L, 0L, 0L))
  writeBin(c(header, pixels), path)
  path
}

tool_table <- function(tool, args) {
  out <- processx::run(tool, args, error_on_status = FALSE)$stdout
  strsplit(strsplit(out, "\n", fixed = TRUE)[[1]], "\t", fixed = TRUE)
}

expect_error_message <- function(expr, class, text) {
  message <- tryCatch({
    expr
    "no error"
  }, error = function(e) if (inherits(e, class)) conditionMessage(e) else paste("other:", e))
  if (!grepl(text, message, fixed = TRUE))
    stop("expected an error with \"", text, "\", got: ", message)
}

run_tool_tests <- function(tool) {
  dir <- tempfile("zenvale2-test-")
  dir.create(file.path(dir, "odd"), recursive = TRUE)
  dir.create(file.path(dir, "other"))
  open <- write_bmp(file.path(dir, "open.bmp"), list(c(60, 60, 40), c(130, 90, 25)))
  dense <- write_bmp(file.path(dir, "dense.bmp"), list(c(100, 100, 20)))
  web <- list(reduction = 100, center = c(100, 100), radius = 90)
  web_args <- c("--reduction", "100", "--center", "100", "100", "--radius", "90")

  # A row per photograph in the order given, its error or the tool's numbers.
  odd <- file.path(dir, "odd", c("tab\there.bmp", "line\nfeed.bmp", "back\\slash.bmp",
                                 "colon: x.bmp", "-dash.bmp", "\u00e4\u00f6.bmp"))
  file.copy(open, odd)
  junk <- file.path(dir, "junk.jpg")
  writeLines("not a photograph", junk)
  missing <- file.path(dir, "missing.jpg")
  files <- c(dense, missing, odd, junk, dense)
  sun <- list(c(-35.5, 9, 20))
  frame <- do.call(zv_openness, c(list(files, sun_days = sun), web))
  stopifnot(identical(names(frame), c("file", "openness", "soc", "uoc", "daylength_m35.5_9_20",
                                      "penetration_m35.5_9_20", "error")),
            identical(frame$file, files),
            all(vapply(frame[2:6], is.numeric, TRUE)),
            identical(frame$error[[2]], "no such file or folder"),
            grepl("Not a JPEG file", frame$error[[9]], fixed = TRUE),
            identical(which(!is.na(frame$error)), c(2L, 9L)))
  for (photo in c(dense, open)) {
    table <- tool_table(tool, c(web_args, "--sun", "-35.5", "9", "20", photo))
    expected <- as.numeric(table[[2]][-1])
    rows <- which(frame$file %in% if (photo == dense) dense else odd)
    for (row in rows)
      if (!identical(unname(unlist(frame[row, 2:6])), expected))
        stop(frame$file[[row]], ": ", paste(unlist(frame[row, 2:6]), collapse = " "),
             " is not the tool's ", paste(expected, collapse = " "))
  }
  stopifnot(frame$openness[[1]] < frame$openness[[3]])

  # The canopy columns; a bad setting is the tool's message.
  canopy <- do.call(zv_canopy, c(list(c(open, dense), rings = "lai2000"), web))
  stopifnot(identical(names(canopy), c("file", "openness", "soc", "uoc", "threshold", "le", "l",
                                       "lx", "lxg1", "lxg2", "difn", "mta", "x", "lai2000",
                                       "difn2000", "error")),
            all(vapply(canopy[2:15], is.numeric, TRUE)))
  expect_error_message(zv_canopy(open, segments = 0), "zenvale2_setting_error",
                       "--segments: '0' is not within 1..3600")
  expect_error_message(zv_openness(open, threshold = "median"), "zenvale2_setting_error",
                       "--threshold")
  expect_error_message(zv_openness(dir), "error", "a folder")

  # Gap fractions: a row per ring as the tool's ring table, also for two
  # photographs of the same name in different folders, and a row for one
  # that fails.
  same_name <- write_bmp(file.path(dir, "other", "open.bmp"), list(c(100, 100, 60)))
  rings <- do.call(zv_gap_fractions, c(list(c(open, missing, same_name), rings = c(0, 60, 3),
                                            segments = 4), web))
  header <- c("from", "to", "centre", "pixels", "sky", "gap_fraction", paste0("segment_", 1:4))
  stopifnot(identical(names(rings), c("file", "ring", header, "error")),
            identical(rings$file, c(rep(open, 3), missing, rep(same_name, 3))),
            identical(rings$ring, c(1:3, NA, 1:3)),
            identical(rings$error[[4]], "no such file or folder"),
            all(is.na(unlist(rings[4, header]))))
  for (photo in c(open, same_name)) {
    folder <- tempfile("gf-")
    processx::run(tool, c(web_args, "--rings", "0", "60", "3", "--segments", "4",
                          "--gap-fractions", folder, photo))
    table <- strsplit(readLines(list.files(folder, full.names = TRUE)), "\t", fixed = TRUE)
    stopifnot(identical(table[[1]], header))
    own <- rings[rings$file == photo, header]
    for (ring in 1:3)
      stopifnot(identical(unname(unlist(own[ring, ])), as.numeric(table[[ring + 1L]])))
  }

  # Of a photograph given twice, the later one fails for its result files.
  twice <- do.call(zv_openness, c(list(c(open, open), extra_options = c("--zvl", tempfile())), web))
  stopifnot(is.na(twice$error[[1]]), startsWith(twice$error[[2]], "its result files would replace"))

  # Runs of one photograph each give what one run gives.
  few <- c(open, missing, dense, open)
  whole <- list(do.call(zv_openness, c(list(few), web)), do.call(zv_gap_fractions, c(list(few), web)))
  options(zenvale2.argument_bytes_per_run = 1)
  single <- list(do.call(zv_openness, c(list(few), web)), do.call(zv_gap_fractions, c(list(few), web)))
  options(zenvale2.argument_bytes_per_run = NULL)
  stopifnot(isTRUE(all.equal(whole, single)), nrow(single[[2]]) == 22L,
            nrow(zv_openness(character())) == 0L)

  # The README's example on the committed sample, when the build gives its path.
  sample <- Sys.getenv("ZENVALE2_SAMPLE")
  if (nzchar(sample)) {
    row <- zv_canopy(sample, reduction = 100, center = c(500, 375), radius = 360,
                     weights = c(0, 0, 1), threshold = "otsu", gamma = 2.2)
    stopifnot(identical(unname(unlist(row[2:13])),
                        c(52.9, 41.8, 45.6, 0.695, 1.44, 2.78, 0.52, 0.55, 0.40, 44.026, 9.55,
                          10.00)))
  }
  unlink(dir, recursive = TRUE)
}

tool <- Sys.getenv("ZENVALE2_BATCH")
if (!nzchar(tool))
  tool <- Sys.which("zenvale2-batch")
if (nzchar(tool)) run_tool_tests(tool) else message("skipped: no zenvale2-batch")
