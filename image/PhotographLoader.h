// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zv {

class TClassifiedRows; // told a decode's black/white rows as they come
class TDecodedRows;    // told a decode's colour rows as they come
class TPhotograph;
class TPicture;     // the file as read
class TRowFollower; // a second thread for work on rows as they are decoded

// How a caller that loads photograph after photograph into one TPhotograph
// (a worker of the batch tool) loads each: the memory the photograph will
// hold is asked for before anything of that size is allocated, the rows are
// classified (or told to an observer) as they are decoded, on the
// follower's thread when there is one, and the last picture is kept for its
// buffers' memory, so that the next file is read into it. The window loads
// without one.
class TPhotographLoader {
public:
    // Told the bytes the photograph will hold, before anything of that size
    // is allocated: before the file is read, its size with the bitmaps kept
    // from before, and once its header is read, PhotographBytes. It returns
    // whether the photograph may keep its memory from before (false: it
    // frees its bitmaps, and before the read its file's buffer, first, so a
    // failure then leaves them empty). It may throw to refuse the photograph.
    using TReserveMemory = std::function<bool(int64_t bytes)>;

    // follower, when given, must outlive the loads.
    explicit TPhotographLoader(TRowFollower* follower = nullptr, TReserveMemory reserve = {});
    ~TPhotographLoader();
    TPhotographLoader(const TPhotographLoader&) = delete;
    TPhotographLoader& operator=(const TPhotographLoader&) = delete;

    // Whether each load also builds the black/white image, with the
    // parameters in force, from its rows as they come, instead of at the next
    // request: for a caller that sets the parameters first and then reads the
    // black/white image only. A failed decode then leaves that image undefined.
    void SetClassifyWhileDecoding(bool classify) { ClassifyWhileDecoding = classify; }
    // Whether each load writes straight into the colour image instead of into
    // a spare bitmap first: a photograph then holds one colour image less, for
    // a caller that loads another photograph or none after a failed decode,
    // which leaves the colour image undefined.
    void SetDecodeInPlace(bool inPlace) { DecodeInPlace = inPlace; }
    // Whether each load keeps the colour rows: false for a caller that, after
    // a load, reads the black/white image and the colour image's size only.
    // A load of a JPEG picture that classifies while decoding, with no
    // follower and no observer of its rows, then passes its colour rows
    // through a strip of a few rows and writes nothing of the colour image,
    // so that the photograph touches that much memory less; a load of a
    // picture of more than 8 bits then decodes its samples only, with no
    // 8-bit picture drawn for the screen until one is asked for.
    void SetKeepColorImage(bool keep) { KeepColorImage = keep; }
    // Whether each load keeps the file's bytes, which the camera's record is
    // read from: false for a caller that never asks for that record. A JPEG
    // file is then read in pieces as it is decoded, so that the photograph
    // holds none of its bytes, and the camera record is empty.
    void SetKeepFileBytes(bool keep) { KeepFileBytes = keep; }
    // Whether each load also tells rows (null: none) its colour rows as they
    // come, after their black/white rows when it classifies them, on the
    // follower's thread when there is one; rows must outlive the loads.
    void SetDecodedRows(TDecodedRows* rows) { DecodedRows = rows; }
    // Whether each load that classifies while decoding also tells rows (null:
    // none) its black/white rows as it classifies them, on the follower's
    // thread when there is one; rows must outlive the loads.
    void SetClassifiedRows(TClassifiedRows* rows) { ClassifiedRows = rows; }

    // The second thread the loads use, or null.
    TRowFollower* RowFollower() const { return Follower; }

    // TPhotograph::Load(fileName, percent) in this loader's way. The errors
    // are Load's, and those the reservation throws.
    void Load(TPhotograph& photograph, const std::string& fileName, int percent);
    // TPhotograph::StartOver, taking its picture for the next load.
    void StartOver(TPhotograph& photograph);

private:
    friend class TPhotograph;

    TRowFollower* Follower;
    TReserveMemory Reserve;
    bool ClassifyWhileDecoding = false;
    bool DecodeInPlace = false;
    bool KeepColorImage = true;
    bool KeepFileBytes = true;
    TDecodedRows* DecodedRows = nullptr;
    TClassifiedRows* ClassifiedRows = nullptr;
    // The last picture once it is no longer current (after StartOver or a
    // failed Load): the next Load reads into it.
    std::unique_ptr<TPicture> SparePicture;
};

} // namespace zv
