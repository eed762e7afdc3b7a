#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "world/MyTiledMap.h"

/// Reads a level file (an XML list of segment tile maps) into a ring of segments.
class ParserMapXML final {
public:
    /// Segments of the level in file order, retained by the list, with next/previous links set
    /// around the ring. Empty when the file cannot be read or parsed or names no map that loads,
    /// with one log line naming the file. A child without text or naming a segment that cannot
    /// be loaded is skipped with one log line.
    /// `opening`, when given, receives how many of the first segments a run plays only once (the
    /// root's `opening` attribute): 0 when there is none, or with one log line when it is not a
    /// count that leaves a segment for the later laps.
    static eng::RefVector<MyTiledMap> parserCJXML(const std::string& fileName, size_t* opening = nullptr);
    /// The segment tile-map names the level file lists, in order, or none when it cannot be
    /// read or parsed; nothing is logged (the run's own read says what is wrong).
    static std::vector<std::string> segmentFiles(const std::string& fileName);
    /// The whole file as text (logged when game logging is on); nothing when unreadable.
    /// `size` receives the length in bytes (0 when unreadable).
    static std::optional<std::string> getXMLContent(const std::string& fileName, size_t& size);
private:
    /// The file's segments into `segments`; why the file gave none, or "".
    static std::string readSegments(const std::string& fileName, eng::RefVector<MyTiledMap>& segments,
                                    size_t& opening);

public:
    /// A copy of `text`.
    static std::string getString(const std::string& text);
};
