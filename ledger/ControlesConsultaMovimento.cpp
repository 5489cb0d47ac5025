/*
 * Builds shared parts of the account inquiries: an option group, a print header and a progress
 * guard. The two functions fill in what the caller passes and keep nothing, while the guard ties a
 * progress window and the screen's pointer to it to one scope.
 */
#include "ledger/ControlesConsultaMovimento.h"

#include "platform/report/ReportModel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace zorv {

QGroupBox *novoGrupoContabilizacao(QWidget *pai, QRadioButton *&rbFiscal, QRadioButton *&rbSocietaria)
{
    auto *grupo = new QGroupBox(QStringLiteral(" Contabilização "), pai);
    grupo->setObjectName(QStringLiteral("rgContabilizacao"));
    auto *hr = new QHBoxLayout(grupo);
    // Both buttons have the group as parent, which makes them mutually exclusive and leaves their
    // deletion to it; the caller's references are borrowed.
    rbFiscal = new QRadioButton(QStringLiteral("Fiscal"), grupo);
    rbFiscal->setObjectName(QStringLiteral("rbFiscal"));
    rbSocietaria = new QRadioButton(QStringLiteral("Societária"), grupo);
    rbSocietaria->setObjectName(QStringLiteral("rbSocietaria"));
    rbFiscal->setChecked(true);
    hr->addWidget(rbFiscal);
    hr->addWidget(rbSocietaria);
    return grupo;
}

void cabecalhoConsultaConta(ReportDefinition &def, const QString &linhaConta)
{
    // The width is read once, so the page must be set up before this call. The last 50 mm of the
    // top line go to the page number.
    const qreal w = def.bodyWidthMm();
    def.pageHeader.height = 24;
    def.pageHeader.addText(QRectF(0, 0, w - 50, 6), QStringLiteral("[NomeEmpresa]")).font = ReportDefinition::defaultFont(9, true);
    def.pageHeader.addText(QRectF(w - 50, 0, 50, 6), QStringLiteral("[getTextoPagina(Page, TotalPages)]"),
                           Qt::AlignRight | Qt::AlignVCenter);
    def.pageHeader.addText(QRectF(0, 7, w, 8), QStringLiteral("[Titulo]"), Qt::AlignHCenter | Qt::AlignVCenter).font =
        ReportDefinition::defaultFont(12, true);
    def.pageHeader.addText(QRectF(0, 16, w, 6), linhaConta);
    // At 23.5 mm the rule still lies within the 24 mm header.
    def.pageHeader.add(ReportObject::lineObject(QPointF(0, 23.5), QPointF(w, 23.5), 0.3));
}

ProgressoConsulta::ProgressoConsulta(QObject *dono, int tipo, TfrStatusProcesso *&atual, const QString &titulo,
                                     const QString &linha)
    : m_proc(TfrStatusProcesso::createStatusProcess(dono, tipo)), m_atual(atual)
{
    // m_atual refers to the caller's own pointer, which must therefore outlive this guard.
    m_atual = m_proc.get();
    m_proc->setCaption(titulo);
    m_proc->setPrimaryStatusLabel(linha);
}

ProgressoConsulta::~ProgressoConsulta()
{
    m_proc->Finalize();
    // Set to null rather than to its earlier value, so two guards on the same pointer must not be
    // nested. The window itself is deleted after this body, with m_proc.
    m_atual = nullptr;
}

} // namespace zorv
