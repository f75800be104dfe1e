# SPDX-License-Identifier: MIT
# Running zenvale2-batch (arguments in a vector, never through a shell) and
# reading its table and messages back into one row per photograph.

# Exit status of the tool for a usage error (a bad setting).
zv_exit_usage <- 2L

# Paths go on the command line in groups whose total stays well below the
# system's limit on the arguments of one process (an option for the tests).
zv_argument_bytes_per_run <- function() getOption("zenvale2.argument_bytes_per_run", 100000)

zv_batch <- function() {
  given <- Sys.getenv("ZENVALE2_BATCH")
  if (nzchar(given)) {
    if (!file.exists(given) || dir.exists(given) || file.access(given, 1L) != 0L)
      stop("ZENVALE2_BATCH=", given, ": not an executable file", call. = FALSE)
    return(given)
  }
  found <- Sys.which("zenvale2-batch")
  if (!nzchar(found))
    stop("zenvale2-batch not found on PATH; install it or set ZENVALE2_BATCH to its path",
         call. = FALSE)
  unname(found)
}

# The path so that the tool cannot take it for an option.
zv_command_path <- function(path) ifelse(startsWith(path, "-"), paste0("./", path), path)

# A name as the tool writes it in the table and its messages; with
# hex_non_ascii also every byte from 128 on as \xHH, as a tool that escapes
# the bytes of a name that are not UTF-8 writes a name that is not.
zv_escape <- function(path, hex_non_ascii = FALSE) {
  pattern <- if (hex_non_ascii) "[\x01-\x1f\x7f-\xff\\\\]" else "[\x01-\x1f\x7f\\\\]"
  if (!grepl(pattern, path, useBytes = TRUE))
    return(path)
  special <- c("9" = "\\t", "10" = "\\n", "13" = "\\r", "92" = "\\\\")
  pieces <- lapply(as.integer(charToRaw(path)), function(b) {
    if (!is.na(special[as.character(b)])) charToRaw(special[[as.character(b)]])
    else if (b < 32L || b == 127L || (hex_non_ascii && b >= 128L)) charToRaw(sprintf("\\x%02X", b))
    else as.raw(b)
  })
  zv_utf8(unlist(pieces))
}

zv_utf8 <- function(bytes) {
  text <- rawToChar(bytes)
  Encoding(text) <- "UTF-8"
  text
}

zv_groups <- function(paths) {
  groups <- integer(length(paths))
  group <- 1L
  size <- 0
  for (i in seq_along(paths)) {
    bytes <- nchar(paths[[i]], type = "bytes") + 1
    if (size > 0 && size + bytes > zv_argument_bytes_per_run()) {
      group <- group + 1L
      size <- 0
    }
    groups[[i]] <- group
    size <- size + bytes
  }
  groups
}

zv_lines <- function(text) {
  lines <- strsplit(text, "\n", fixed = TRUE)[[1]]
  lines <- sub("\r$", "", lines)
  lines[nzchar(lines)]
}

zv_split <- function(lines) strsplit(lines, "\t", fixed = TRUE)

# Each path's error (NA when it has none) from the tool's "PATH: reason"
# lines; warnings become R warnings. Of a path given more than once, its last
# occurrences take its errors, as the tool fails a photograph when an earlier
# one of its name has claimed the result files.
zv_messages <- function(stderr_lines, passed) {
  errors <- rep(NA_character_, length(passed))
  general <- character()
  escaped <- vapply(passed, zv_escape, "", USE.NAMES = FALSE)
  hex <- vapply(passed, zv_escape, "", TRUE, USE.NAMES = FALSE)
  for (line in stderr_lines) {
    owner <- zv_owner(line, escaped, hex)
    if (is.null(owner)) {
      general <- c(general, line)
      next
    }
    reason <- zv_utf8(charToRaw(line)[-seq_len(owner[["bytes"]] + 2L)])
    if (startsWith(reason, "warning: ")) {
      warning(line, call. = FALSE)
      next
    }
    same <- which(passed == passed[[owner[["index"]]]] & is.na(errors))
    if (length(same) > 0L)
      errors[[same[[length(same)]]]] <- reason
  }
  list(errors = errors, general = general)
}

# The path (index and bytes of its escaped form) that a message line starts
# with, followed by ": "; the longest one, as a path may hold ": ". NULL if none.
zv_owner <- function(line, escaped, hex) {
  bytes <- charToRaw(line)
  ends <- rev(gregexpr(": ", line, fixed = TRUE, useBytes = TRUE)[[1]])
  for (end in ends[ends > 1L]) {
    head <- zv_utf8(bytes[seq_len(end - 1L)])
    index <- match(head, escaped)
    if (is.na(index))
      index <- match(head, hex)
    if (!is.na(index))
      return(c(index = index, bytes = end - 1L))
  }
  NULL
}

# Runs the tool on one group of paths; returns the header, the rows' fields,
# each path's error and the lines that name no path.
zv_run_tool <- function(arguments, passed) {
  tool <- zv_batch()
  result <- processx::run(tool, c(arguments, "--", passed), error_on_status = FALSE,
                          stdin = NULL, encoding = "UTF-8")
  stderr_lines <- zv_lines(result$stderr)
  if (identical(result$status, zv_exit_usage)) {
    first <- if (length(stderr_lines)) stderr_lines[[1]] else "usage error"
    stop(errorCondition(sub("^zenvale2-batch: ", "", first),
                        class = "zenvale2_setting_error", call = NULL))
  }
  if (!result$status %in% c(0L, 1L))
    stop(tool, " ended with status ", result$status, ": ",
         paste(stderr_lines, collapse = "\n"), call. = FALSE)
  lines <- zv_lines(result$stdout)
  messages <- zv_messages(stderr_lines, passed)
  if (length(lines) == 0L)
    zv_fail(messages, stderr_lines, "zenvale2-batch wrote no table")
  list(header = zv_split(lines[[1]])[[1]], rows = zv_split(lines[-1]),
       errors = messages$errors, general = messages$general, stderr_lines = stderr_lines)
}

zv_fail <- function(messages, stderr_lines, fallback) {
  text <- if (length(messages$general)) messages$general else stderr_lines
  if (length(text) == 0L)
    text <- fallback
  stop(paste(text, collapse = "\n"), call. = FALSE)
}

# Each path's fields (NULL when it failed) of a list with one per photograph
# analysed, in the order of the paths; the run's other messages become warnings.
zv_per_path <- function(run, analysed_items, what) {
  analysed <- which(is.na(run$errors))
  if (length(analysed_items) != length(analysed))
    zv_fail(run, run$stderr_lines, paste("zenvale2-batch gave", what, "that matches no photograph"))
  for (line in run$general)
    warning(line, call. = FALSE)
  fields <- vector("list", length(run$errors))
  fields[analysed] <- analysed_items
  fields
}

# One group's table of figures: the header, each path's fields and error.
zv_run <- function(arguments, passed) {
  run <- zv_run_tool(arguments, passed)
  list(header = run$header, fields = zv_per_path(run, run$rows, "a table"), errors = run$errors)
}

# One group's ring table: the header, each path's rows of fields and error.
# A photograph's rows start again at ring 1, in the order of the paths.
zv_run_rings <- function(arguments, passed) {
  run <- zv_run_tool(arguments, passed)
  starts <- vapply(run$rows, function(f) length(f) < 2L || f[[2]] == "1", TRUE)
  photographs <- unname(split(run$rows, cumsum(starts)))
  list(header = run$header, rings = zv_per_path(run, photographs, "a ring table"),
       errors = run$errors)
}

# Numbers of the table's columns; NA for the tool's NA.
zv_numeric <- function(text) {
  text[text == "NA"] <- NA_character_
  as.numeric(text)
}

# Column names that R keeps as they are: a south latitude's minus becomes m
# (daylength_m35.5_9_20).
zv_column_names <- function(names) make.names(gsub("-", "m", names, fixed = TRUE), unique = TRUE)

zv_frame <- function(file, header, fields, errors) {
  columns <- list(file = file)
  for (j in seq_along(header))
    columns[[header[[j]]]] <- zv_numeric(vapply(fields, function(f)
      if (is.null(f)) "NA" else f[[j]], ""))
  columns$error <- errors
  frame <- as.data.frame(columns, stringsAsFactors = FALSE, optional = TRUE)
  names(frame) <- c("file", zv_column_names(header), "error")
  frame
}

zv_files <- function(files) {
  files <- as.character(files)
  if (anyNA(files))
    stop("files: NA is not a path", call. = FALSE)
  folders <- files[dir.exists(files)]
  if (length(folders))
    stop(folders[[1]], ": a folder; give its photographs' paths (list.files)", call. = FALSE)
  files
}

zv_table <- function(files, arguments) {
  files <- zv_files(files)
  passed <- zv_command_path(files)
  groups <- zv_groups(passed)
  frames <- lapply(unique(groups), function(g) {
    run <- zv_run(arguments, passed[groups == g])
    zv_frame(files[groups == g], run$header[-1],
             lapply(run$fields, function(f) if (is.null(f)) NULL else f[-1]), run$errors)
  })
  if (length(frames) == 0L)
    return(data.frame(file = character(), error = character(), stringsAsFactors = FALSE))
  do.call(rbind, frames)
}

zv_ring_tables <- function(files, arguments) {
  files <- zv_files(files)
  passed <- zv_command_path(files)
  groups <- zv_groups(passed)
  # The tool streams every photograph's rings as one table.
  arguments <- c(arguments, "--gap-fractions", "-")
  zv_bind(lapply(unique(groups), function(g)
    zv_ring_group(files[groups == g], passed[groups == g], arguments)))
}

# The ring rows of one run's photographs; a photograph that failed has one
# row, NA but its error.
zv_ring_group <- function(files, passed, arguments) {
  run <- zv_run_rings(arguments, passed)
  own <- lapply(run$rings, function(rows) if (is.null(rows)) list(NULL) else
    lapply(rows, function(f) f[-1]))
  counts <- lengths(own)
  rings <- zv_frame(rep(files, counts), run$header[-1], unlist(own, recursive = FALSE),
                    rep(run$errors, counts))
  rings$ring <- as.integer(rings$ring)
  rings
}

zv_bind <- function(frames) {
  if (length(frames) == 0L)
    return(data.frame(file = character(), ring = integer(), error = character(),
                      stringsAsFactors = FALSE))
  do.call(rbind, frames)
}
