// Which pages a print sends, in which order, and in how many print jobs: a page range, a number
// of copies, collated or not, forwards or reversed. Pure; the quick print and the preview's print
// both follow it.
#pragma once

#include <vector>

struct TPrintRequest
{
    int FromPage = 1;
    int ToPage = 1;
    int Copies = 1;
    bool Collate = true;
    bool Reverse = false;
};

// Each job is the pages it prints in order (1-based page numbers). Collated: one job per copy,
// each the whole range. Not collated: one job that prints each page of the range Copies times in
// a row. A range whose to-page is below its from-page, or no copies, gives no jobs.
using TJobPlan = std::vector<std::vector<int>>;
TJobPlan MakeJobPlan(const TPrintRequest &request);
