// The report checks of reports.h as GoogleTest matchers, for the standard
// error of a death test.
#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "reports.h"

namespace harness {

// Holds the three expected fields and lets IsExceptionReport decide. The whole string must be one
// report, from "Exception " to the closing empty line, so anything a death test writes before or
// after it is a mismatch.
class ExceptionReportMatcher : public ::testing::MatcherInterface<const std::string&> {
public:
    ExceptionReportMatcher(std::string className, std::string module, std::string message)
        : className_(std::move(className)), module_(std::move(module)), message_(std::move(message))
    {
    }
    // The listener gets no text, so a failure is explained by DescribeTo and the string alone.
    bool MatchAndExplain(const std::string& err, ::testing::MatchResultListener*) const override
    {
        return IsExceptionReport(err, className_, module_, message_);
    }
    void DescribeTo(std::ostream* os) const override
    {
        *os << "is the exception report " << className_ << " in module " << module_ << ": " << message_ << ".";
    }

private:
    std::string className_, module_, message_;
};

inline ::testing::Matcher<const std::string&> IsExceptionReportOf(std::string className, std::string module,
                                                                  std::string message)
{
    // MakeMatcher takes ownership of the new object, so nothing here deletes it.
    return ::testing::MakeMatcher(
        new ExceptionReportMatcher(std::move(className), std::move(module), std::move(message)));
}

}  // namespace harness
