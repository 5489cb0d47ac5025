#include "ledger/ControlesConsultaMovimento.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace zorv {

QGroupBox *novoGrupoContabilizacao(QWidget *pai, QRadioButton *&rbFiscal, QRadioButton *&rbSocietaria)
{
    auto *grupo = new QGroupBox(QStringLiteral(" Contabilização "), pai);
    grupo->setObjectName(QStringLiteral("rgContabilizacao"));
    auto *hr = new QHBoxLayout(grupo);
    rbFiscal = new QRadioButton(QStringLiteral("Fiscal"), grupo);
    rbFiscal->setObjectName(QStringLiteral("rbFiscal"));
    rbSocietaria = new QRadioButton(QStringLiteral("Societária"), grupo);
    rbSocietaria->setObjectName(QStringLiteral("rbSocietaria"));
    rbFiscal->setChecked(true);
    hr->addWidget(rbFiscal);
    hr->addWidget(rbSocietaria);
    return grupo;
}

ProgressoConsulta::ProgressoConsulta(QObject *dono, int tipo, TfrStatusProcesso *&atual, const QString &titulo,
                                     const QString &linha)
    : m_proc(TfrStatusProcesso::createStatusProcess(dono, tipo)), m_atual(atual)
{
    m_atual = m_proc.get();
    m_proc->setCaption(titulo);
    m_proc->setPrimaryStatusLabel(linha);
}

ProgressoConsulta::~ProgressoConsulta()
{
    m_proc->Finalize();
    m_atual = nullptr;
}

} // namespace zorv
