// The working automatic extraction of the matching pass: a quiet read of the table file
// and the take-over of what it found (everything, or rules and screenshot only for files
// the database knows by their CRC). Rules and screenshot are left alone while the user
// suppresses automatic extraction.
#pragma once

#include <memory>

#include "matching/extraction.h"
#include "tablefiles/imageconvert.h"

namespace tc {

class SaveBatch;

class TableFileExtractor : public TableInfoExtractor {
public:
    // converter: how screenshots become JPEG files; null uses the installed one when
    // extracting.
    explicit TableFileExtractor(const ImageConverter* converter = nullptr);
    ~TableFileExtractor() override;

    // Never changes the database lists (the user line reaches them with the next load), so
    // always false. Failures of the read or the take-over are thrown to the pass.
    bool extract(MatchCaches& caches, const MatchSettings& settings, TableNode* entry, int code) override;
    // Within a pass the take-overs' files and user lines are kept until finishPass, which
    // writes each file once.
    ExtractionResult extractInPass(MatchCaches& caches, const MatchSettings& settings, TableNode* entry,
                                   int code, const TableFileFacts& facts) override;
    std::string tableVersionInside(const std::string& path, Family family) override;
    void startPass(const MatchSettings& settings) override;
    std::vector<std::string> finishPass(const MatchSettings& settings) override;
    PassWrites lastPassWrites() const override { return lastWrites_; }

private:
    ExtractionResult extractWith(MatchCaches& caches, const MatchSettings& settings, TableNode* entry,
                                 int code, SaveBatch* batch);

    const ImageConverter* converter_;
    std::unique_ptr<SaveBatch> batch_;
    PassWrites lastWrites_;
};

}  // namespace tc
