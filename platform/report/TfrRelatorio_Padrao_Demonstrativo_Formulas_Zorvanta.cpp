#include "platform/report/TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace zorv {

TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta(
    QWidget *parent)
    : TfrRelatorio_Padrao_Formulas_Zorvanta(parent)
{
    auto *opcoes = new QGroupBox(QStringLiteral(" Opções "), pnRelatorio_Padrao);
    opcoes->setObjectName(QStringLiteral("gbOpcoes"));
    auto *l = new QHBoxLayout(opcoes);
    auto *caixas = new QVBoxLayout;
    ckCtaZer = new QCheckBox(QStringLiteral("Imprimir contas zeradas"), opcoes);
    ckCtaZer->setObjectName(QStringLiteral("ckCtaZer"));
    ckIgnZer = new QCheckBox(QStringLiteral("Ignorar zeramento"), opcoes);
    ckIgnZer->setObjectName(QStringLiteral("ckIgnZer"));
    caixas->addWidget(ckCtaZer);
    caixas->addWidget(ckIgnZer);
    caixas->addStretch(1);
    clSequencia = new QListWidget(opcoes);
    clSequencia->setObjectName(QStringLiteral("clSequencia"));
    clSequencia->setMaximumHeight(90);
    l->addLayout(caixas);
    l->addWidget(clSequencia, 1);
    LayoutRelatorio()->addWidget(opcoes);
}

TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::~TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta() = default;

QString TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::GetSequenciasMarcadas() const
{
    QStringList marcadas;
    for (int i = 0; i < clSequencia->count(); ++i) {
        const QListWidgetItem *item = clSequencia->item(i);
        if (item->checkState() == Qt::Checked)
            marcadas << item->data(Qt::UserRole).toString();
    }
    return marcadas.join(QLatin1Char(','));
}

} // namespace zorv
