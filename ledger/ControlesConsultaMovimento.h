#pragma once
// What the movement and balance inquiries of an account build the same way:
// the " Contabilização " group of their option panels, the page header of
// their prints, and the progress window that stands while a query runs.

#include "platform/ui/TfrStatusProcesso.h"

#include <QString>

#include <memory>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace zorv {

struct ReportDefinition;

// The " Contabilização " group (objectName rgContabilizacao) with "Fiscal"
// (rbFiscal, checked) and "Societária" (rbSocietaria) side by side.
QGroupBox *novoGrupoContabilizacao(QWidget *pai, QRadioButton *&rbFiscal, QRadioButton *&rbSocietaria);

// The page header of the printed inquiry of an account (24 mm): the
// company and the page, the title, the account line `linhaConta` and a rule.
void cabecalhoConsultaConta(ReportDefinition &def, const QString &linhaConta);

// The progress window of a query, shown with its caption and first line
// while the guard lives; `atual` (the screen's pointer to it, read by the
// steps that report progress) points at it meanwhile. Leaving the scope, by
// return or exception, closes it and clears `atual`.
class ProgressoConsulta {
public:
    ProgressoConsulta(QObject *dono, int tipo, TfrStatusProcesso *&atual, const QString &titulo, const QString &linha);
    ~ProgressoConsulta();
    ProgressoConsulta(const ProgressoConsulta &) = delete;
    ProgressoConsulta &operator=(const ProgressoConsulta &) = delete;

    TfrStatusProcesso *operator->() const { return m_proc.get(); }

private:
    std::unique_ptr<TfrStatusProcesso> m_proc;
    TfrStatusProcesso *&m_atual;
};

} // namespace zorv
