// Baking the manifest into files, spread over a few worker threads.
#include "baker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "mp3_encoder.h"
#include "png_writer.h"

namespace stallora::artbake {

// Turns manifest entries into files: a picture is drawn frame by frame onto one surface and
// encoded, a sound is synthesised and encoded, and data is taken as it is. The bake builds a job
// list, lets worker threads take jobs from a shared counter, and writes only files whose bytes
// differ. Errors travel as exceptions up to the worker, which keeps the first one for the calling
// thread to throw after all workers have ended. The surface returned here belongs to the caller;
// on failure it is destroyed before the throw.
cairo_surface_t* renderPicture(const Asset& asset, int scale) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, asset.width() * scale, asset.height() * scale);
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* fonts = cairo_font_options_create();
  // Hinting would fit glyphs to the pixel grid differently at each scale; without it, text keeps
  // the same proportions at 1x, 2x and 4x.
  cairo_font_options_set_hint_style(fonts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(fonts, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, fonts);
  cairo_font_options_destroy(fonts);
  const int columns = asset.columns();
  for (int f = 0; f < asset.frames; ++f) {
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    // The offset is in game units because the scale is already set. With 4 columns of 50 units,
    // frame 5 starts at x = 50 in the second row, which is pixel 100 at scale 2.
    cairo_translate(cr, (f % columns) * asset.frameWidth, (f / columns) * asset.frameHeight);
    cairo_rectangle(cr, 0, 0, asset.frameWidth, asset.frameHeight);
    cairo_clip(cr);
    asset.paint(cr, f);
    cairo_restore(cr);
  }
  // A cairo context keeps its first error and ignores later drawing, so one check after the loop
  // covers all frames.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::runtime_error(asset.path + ": " + cairo_status_to_string(status));
  }
  return surface;
}

// The scale matters for pictures only.
std::string bakeFile(const Asset& asset, int scale) {
  switch (asset.kind) {
    case AssetKind::Picture: {
      cairo_surface_t* surface = renderPicture(asset, scale);
      std::string png = encodePng(surface);
      cairo_surface_destroy(surface);
      return png;
    }
    case AssetKind::Sound:
      return encodeMp3(asset.synth());
    case AssetKind::Data:
      return asset.data();
  }
  return {};
}

bool writeIfChanged(const std::filesystem::path& file, const std::string& bytes) {
  {
    std::ifstream in(file, std::ios::binary);
    if (in) {
      in.seekg(0, std::ios::end);
      // Comparing sizes first avoids reading a file that must differ anyway.
      if (std::streamoff(in.tellg()) == std::streamoff(bytes.size())) {
        in.seekg(0);
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == bytes) return false;
      }
    }
  }
  std::filesystem::create_directories(file.parent_path());
  // Written beside and renamed over, so a reader never sees half a file.
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  // The stream's scope has ended by now, so its buffer is flushed and the file closed before it
  // takes the final name.
  std::filesystem::rename(tmp, file);
  return true;
}

BakeReport bakeAll(const std::filesystem::path& outDir, unsigned threads) {
  auto start = std::chrono::steady_clock::now();
  struct Job {
    const Asset* asset;
    int scale;
  };
  // Jobs point into the manifest's own assets, which therefore have to outlive the workers.
  std::vector<Job> jobs;
  for (const Asset& a : manifest()) {
    if (a.kind == AssetKind::Picture) {
      // The biggest first, so the workers finish together.
      for (int i = 2; i >= 0; --i) jobs.push_back({&a, kResolutions[i].scale});
    } else {
      jobs.push_back({&a, 1});
    }
  }
  // Sounds get a fixed cost of 1e9 and go ahead of pictures with fewer pixels than that; an 800 x
  // 480 picture at scale 4 costs about 6.1 million.
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& x, const Job& y) {
    auto cost = [](const Job& j) {
      return j.asset->kind == AssetKind::Sound ? 1e9 : double(j.asset->width()) * j.asset->height() * j.scale * j.scale;
    };
    return cost(x) > cost(y);
  });

  // The hardware count may be reported as 0, hence the lower bound of 1.
  if (threads == 0) threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::atomic<std::size_t> next{0};
  std::atomic<int> written{0}, unchanged{0};
  std::mutex errorLock;
  std::string error;
  std::vector<double> jobSeconds(jobs.size());
  auto work = [&] {
    // The atomic increment hands each index to one worker, so writing jobSeconds[i] needs no lock.
    for (std::size_t i; (i = next++) < jobs.size();) {
      const Job& job = jobs[i];
      auto jobStart = std::chrono::steady_clock::now();
      try {
        std::string bytes = bakeFile(*job.asset, job.scale);
        bool changed = writeIfChanged(outDir / scaledPath(job.asset->path, job.scale), bytes);
        (changed ? written : unchanged)++;
        jobSeconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - jobStart).count();
      } catch (const std::exception& e) {
        std::lock_guard lock(errorLock);
        // A failed job does not stop the others; only the first message is kept.
        if (error.empty()) error = e.what();
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  for (auto& t : pool) t.join();
  // Thrown after the joins, since destroying a joinable thread would end the program. The manifest
  // file is not written in this case.
  if (!error.empty()) throw std::runtime_error(error);

  bool changed = writeIfChanged(outDir / "manifest.json", manifestJson());
  (changed ? written : unchanged)++;
  BakeReport report;
  report.written = written;
  report.unchanged = unchanged;
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    report.slowest.emplace_back(scaledPath(jobs[i].asset->path, jobs[i].scale), jobSeconds[i]);
  }
  std::sort(report.slowest.begin(), report.slowest.end(), [](auto& a, auto& b) { return a.second > b.second; });
  report.slowest.resize(std::min<std::size_t>(report.slowest.size(), 10));
  return report;
}

}  // namespace stallora::artbake
